// fenrow-tool draw-battle: plays a level headless for a while and draws the battle view as the
// game shows it, through the GL renderer (offscreen when there is no display), into a PNG. For
// content authors (how does my level look with units on it?) and for checking the drawing.

#include "Commands.h"
#include "ToolCommon.h"
#include "ToolGraphics.h"

#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Render/Transform3D.h"
#include "td/Battle/TDMap.h"
#include "td/Battle/TDUnit.h"
#include "td/Data/TDResources.h"
#include "td/Controls/TDBattleControls.h"
#include "td/Controls/TDContextMenuDraw.h"
#include "td/Hud/HUDBattlePanel.h"
#include "td/Hud/HUDLevelWindows.h"
#include "td/Shell/ShellResources.h"
#include "td/View/TDBattleView.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tool {
namespace {

// Every value, including episode and level, is parsed as a float. out is written even when the
// check then fails. A value such as "7.5" passes here and is truncated to 7 when cast later.
bool parseNumber(const std::string& text, float& out)
{
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

// Prints the usage line to standard error, followed by the reason, and returns 1 so callers can
// return the result directly.
int usage(const char* why)
{
    std::fprintf(stderr,
                 "usage: fenrow-tool draw-battle [--data_path D] --episode E --level L [--mode M] [--time s] "
                 "[--width 1024|1366] [--armed] [--focus] [--debug] [--build spot:row,...] [--menu spot] "
                 "[--result win|lose] <out.png>\n%s\n",
                 why);
    return 1;
}

} // namespace

int cmdDrawBattle(const Args& argsIn)
{
    Args args = argsIn;
    // The defaults are mode 1, 20 seconds of play and a width of 1366.
    std::string episodeText, levelText, modeText = "1", timeText = "20", widthText = "1366", dataPath;
    // takeOption returns false when the option is absent, so both --episode and --level are
    // required.
    if (!takeOption(args, "--episode", episodeText) || !takeOption(args, "--level", levelText))
        return usage("--episode and --level are required (both count from 1)");
    takeOption(args, "--mode", modeText);
    takeOption(args, "--time", timeText);
    takeOption(args, "--width", widthText);
    const bool armed = takeFlag(args, "--armed");
    const bool focus = takeFlag(args, "--focus");
    const bool debug = takeFlag(args, "--debug");
    // --data_path is taken here rather than by prepareDataFolder, so that without it the
    // executable's folder is used.
    takeOption(args, "--data_path", dataPath);
    std::string buildText, menuText, resultText;
    takeOption(args, "--build", buildText);
    takeOption(args, "--menu", menuText);
    takeOption(args, "--result", resultText);
    float episode = 0, level = 0, mode = 0, seconds = 0, width = 0;
    // The accepted ranges are episode and level from 1, mode 0 to 3, seconds from 0, and a width
    // of exactly 1024 or 1366.
    if (!parseNumber(episodeText, episode) || !parseNumber(levelText, level) || !parseNumber(modeText, mode) ||
        !parseNumber(timeText, seconds) || !parseNumber(widthText, width) || episode < 1 || level < 1 || mode < 0 ||
        mode > 3 || seconds < 0 || (width != 1024 && width != 1366))
        return usage("bad number");
    if (rejectUnknownOptions(args))
        return 1;
    if (args.size() != 1)
        return usage("one output file is needed");
    const std::filesystem::path out = std::filesystem::absolute(args[0]);
    const std::string folder = dataPath.empty() ? executableFolder() : dataPath;
    // A new argument list is built, so prepareDataFolder always receives an explicit data path.
    Args dataArgs{"--data_path", folder};
    if (!prepareDataFolder(dataArgs))
        return 1;

    GlSession s;
    if (s.start() != CV_OK)
        return 1;
    // This inner block destroys the map, view, panel, controls and target before the GlSession at
    // the end of the function.
    int status = 0;
    {
        TDResources& resources = TDResources::instance();
        resources.setRender(&s.render());
        resources.loadStartupFolders();
        TDMap map;
        attachBattleArt(map, resources);
        map.createHeadless();
        // The command line counts from 1, while the map counts from 0.
        map.episode = static_cast<int>(episode) - 1;
        map.level = static_cast<int>(level) - 1;
        map.mode = td::gameModeFrom(static_cast<int>(mode));
        map.startLevel();
        // Towers as "spot:row" pairs (spots from 1), built as a click would, with money to spare.
        map.purse.money += 100000;
        for (size_t at = 0; at < buildText.size();)
        {
            const size_t comma = buildText.find(',', at);
            const std::string pair = buildText.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            const size_t colon = pair.find(':');
            if (colon != std::string::npos)
            {
                const ActionResult r = map.buildTower(std::atoi(pair.substr(colon + 1).c_str()),
                                                      std::atoi(pair.substr(0, colon).c_str()) - 1);
                if (r != ActionResult::Done)
                    std::fprintf(stderr, "build %s: %s\n", pair.c_str(), actionResultText(r));
            }
            at = comma == std::string::npos ? buildText.size() : comma + 1;
        }
        // The temporary money is removed again. Starting with 300 and spending 150 leaves 100150,
        // which becomes 150. The floor of 0 keeps money from going negative.
        map.purse.money = std::max(0, map.purse.money - 100000);
        // The displayed amount is set equal to the real one.
        map.purse.displayedMoney = map.purse.money;
        ShellResources::setRenderer(&s.render());
        ShellResources::loadFonts();

        TDBattleView view;
        // At width 1366 the left edge is -171, so the 1024-wide field sits centred with 171 pixels
        // on each side. At width 1024 the left edge is 0.
        view.visibleArea = {-(width - 1024.0f) / 2.0f, 0.0f, width, 768.0f};
        view.attach(&s.render(), resources);
        view.loadLevel(map);
        // The game advances in fixed 1/60 s steps, about 1200 steps for 20 seconds, moving the map
        // and the view together.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
        {
            map.update(1.0f / 60.0f);
            view.update(1.0f / 60.0f);
        }
        view.spellArmed = armed;
        view.debugEffects = debug;
        view.debugWaves = debug;
        // --focus selects the first unit, and only when at least one unit exists.
        if (focus && !map.units.empty())
            map.selectedUnit = map.units.front().get();
        HUDBattlePanel panel(map);
        panel.rebuildSpellButtons();
        panel.update(0.0f);
        TDBattleControls controls(map, view.art);
        if (!menuText.empty())
        {
            // The spot counts from 1. A spot outside the map's spots is ignored without a message.
            const int spot = std::atoi(menuText.c_str()) - 1;
            if (spot >= 0 && static_cast<size_t>(spot) < map.spots.size())
            {
                const BuildSpot& at = map.spots[static_cast<size_t>(spot)];
                if (!controls.openMenuAt(at.x, at.y))
                    std::fprintf(stderr, "no spot or tower at spot %d\n", spot + 1);
                controls.update(0.3f);
                if (controls.menu && !controls.menu->items.empty())
                {
                    controls.menu->layout();
                    float cx = 0.0f, cy = 0.0f;
                    // The last menu item's centre is hovered, so the picture shows a hovered item.
                    controls.menu->itemCentre(controls.menu->items.back(), false, cx, cy);
                    controls.hover(cx, cy);
                }
            }
        }
        std::unique_ptr<HUDLevelResultWindow> result;
        if (!resultText.empty())
        {
            result = std::make_unique<HUDLevelResultWindow>(map, resultText == "win", 0);
            // The window runs 360 steps of 1/60 s, which is 6 seconds, calling countUp at every
            // step.
            for (int i = 0; i < 360; ++i)
            {
                result->update(1.0f / 60.0f);
                result->countUp();
            }
        }

        std::unique_ptr<render::RenderTarget> target;
        if (s.render().CreateRenderTarget(static_cast<int>(width), 768, target) != CV_OK)
            return fail("cannot make the picture's target");
        bool ok = s.render().BeginFrame() && s.render().RecordBeginScene() == CV_OK;
        if (ok)
        {
            render::Graphics g(*target);
            Transform3D shift;
            // Translating by -left, e.g. +171, maps the view's coordinates onto target pixels from
            // 0. The transform is cleared again after drawing.
            shift.Translate(-view.visibleArea.left, 0.0f, 0.0f);
            g.SetTransform(&shift);
            ok = g.Clear(render::ClearTarget, Color4(0, 0, 0, 1)) == CV_OK;
            view.drawScene(g, map);
            view.drawMapOverlays(g, map);
            panel.draw(g);
            // The menu is drawn only when pruneMenu returns true. A spot is attached only when
            // spotIndex is 0 or more.
            if (controls.pruneMenu())
            {
                TDMenuDrawContext c;
                c.art = &view.art;
                c.priceFont = ShellResources::font(L"main_32_2");
                if (controls.menu->spotIndex >= 0)
                    c.spot = &map.spots[static_cast<size_t>(controls.menu->spotIndex)];
                c.money = map.purse.money;
                c.gems = map.purse.gems;
                drawContextMenu(g, *controls.menu, c);
            }
            // Effects are drawn above the menu, and the result window is drawn last, over
            // everything.
            map.effects.draw(g);
            if (result)
                result->draw(g);
            g.SetTransform(nullptr);
        }
        ok = ok && s.render().RecordEndScene() == CV_OK && s.render().RecordPresent() == CV_OK &&
             s.render().Playback() == CV_OK;
        std::vector<std::uint32_t> pixels;
        int w = 0, h = 0;
        // Both failures set status instead of returning, so the release below runs either way.
        if (!ok || s.render().ReadPixels(target.get(), pixels, w, h) != CV_OK)
            status = fail("drawing the battle failed");
        else if (!writePng(out, pixels, w, h))
            status = fail("cannot write '%s'", out.string().c_str());
        else
            std::printf("%s: %zu units, %zu towers, %.1f s\n", out.string().c_str(), map.units.size(), map.towers.size(),
                        map.gameTime);
        // The target, the fonts and the resources are released here, while the session's renderer
        // still exists.
        target.reset();
        ShellResources::releaseFonts();
        resources.clear();
    }
    return status;
}

} // namespace tool

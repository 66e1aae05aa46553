#include "td/Shell/TDSplashScreens.h"

#include "Core/App/Log.h"
#include "Core/App/WideText.h"
#include "Core/File/FileManager.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Resource/Image.h"
#include "td/Shell/GameShell.h"
#include "td/Sound/GameMusic.h"
#include "td/Manifest/TDDataManifest.h"
#include "td/Shell/ShellResources.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr float kPhaseLength[3] = {0.5f, 1.5f, 0.5f};
constexpr float kWidestScreen = 1366.0f;
constexpr float kOrdinaryFrame = 1.0f / 60.0f;

// The splash that shows now (one at a time): the window's bars are drawn from its backdrop.
TDSplashScreens* gShowing = nullptr;

std::string trim(const std::string& s, const char* blanks)
{
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

std::wstring widen(const std::string& s)
{
    // The names are file names: plain ASCII in practice; bytes above it are kept one to one.
    std::wstring out;
    for (char c : s)
        out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

TDSplashScreens::TDSplashScreens()
{
    gShowing = this;
    std::string text;
    if (file::FileManager::instance().readFile(app::wideFromUtf8(td::manifest::kLogoList), text) != CV_OK)
        text.clear();
    build(text);
}

TDSplashScreens::TDSplashScreens(const std::string& iniText)
{
    gShowing = this;
    build(iniText);
}

TDSplashScreens::~TDSplashScreens()
{
    if (gShowing == this)
        gShowing = nullptr;
}

float TDSplashScreens::windowWidth(const app::ScreenLayout& layout)
{
    const app::FloatRect& l = layout.bars[0];
    const app::FloatRect& r = layout.bars[1];
    const float picture = r.x - (l.x + l.width);
    if (!layout.barsEnabled || !layout.sideBars || picture <= 0.0f)
        return layout.visibleArea.width;
    // the picture between the bars is the visible area: its scale gives the window's width
    return layout.visibleArea.width * (r.x + r.width - l.x) / picture;
}

std::vector<TDSplashScreens::BarPiece> TDSplashScreens::barPieces(const app::ScreenLayout& layout, float iw, float ih)
{
    std::vector<BarPiece> pieces;
    const float left = layout.bars[0].x, right = layout.bars[1].x + layout.bars[1].width;
    if (!layout.barsEnabled || !layout.sideBars || right <= left || iw <= 0.0f || ih <= 0.0f)
        return pieces;
    for (const app::FloatRect& bar : layout.bars)
        if (bar.width > 0.0f)
            pieces.push_back({{(bar.x - left) / (right - left) * iw, 0.0f, bar.width / (right - left) * iw, ih},
                              {bar.x, bar.y, bar.width, bar.height}});
    return pieces;
}

bool TDSplashScreens::drawBars(render::Graphics& g, const app::ScreenLayout& layout)
{
    // A finished splash may linger until its window is retired: the next screen's bars are not its.
    TDSplashScreens* splash = gShowing;
    if (!splash || !splash->alive || splash->current >= static_cast<int>(splash->logos.size()))
        return false;
    if (!layout.barsEnabled)
        return true;
    splash->mWindowWidth = windowWidth(layout);
    g.SetColor(0.0f, 0.0f, 0.0f, 1.0f);
    for (const app::FloatRect& bar : layout.bars)
        g.FillRect({bar.x, bar.y, bar.width, bar.height});
    if (splash->mBackdrop && splash->mBlack < 1.0f)
    {
        const render::Image& image = *splash->mBackdrop;
        g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        for (const BarPiece& piece : barPieces(layout, static_cast<float>(image.width()), static_cast<float>(image.height())))
            g.DrawImage(render::textureImageOf(image), render::SourceRect{piece.source}, render::DestRect{piece.dest});
        if (splash->mBlack > 0.0f)
        {
            g.SetColor(0.0f, 0.0f, 0.0f, splash->mBlack);
            for (const app::FloatRect& bar : layout.bars)
                g.FillRect({bar.x, bar.y, bar.width, bar.height});
        }
    }
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    return true;
}

std::vector<std::wstring> TDSplashScreens::parseLogoList(const std::string& iniText)
{
    std::vector<std::wstring> names;
    const std::string text = trim(iniText, " \t");
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        std::string compact;
        for (char c : line)
            if (c != ' ')
                compact.push_back(c);
        compact = trim(compact, "\t");
        const std::size_t semicolon = compact.find(';');
        if (semicolon == std::string::npos)
            continue;
        std::string list = compact.substr(semicolon + 1);
        const std::size_t second = list.find(';');
        if (second != std::string::npos)
            list.erase(second);
        std::size_t at = 0;
        while (at <= list.size())
        {
            std::size_t comma = list.find(',', at);
            if (comma == std::string::npos)
                comma = list.size();
            std::string entry = list.substr(at, comma - at);
            if (!entry.empty() && entry.back() == '\r')
                entry.pop_back();
            names.push_back(widen(entry));
            at = comma + 1;
        }
    }
    return names;
}

void TDSplashScreens::build(const std::string& iniText)
{
    for (const std::wstring& name : parseLogoList(iniText))
    {
        SplashLogo logo;
        if (!name.empty())
            logo.name = L"logo/" + name;
        logos.push_back(std::move(logo));
    }
    current = 0;
    ShellResources::playMusic(td::music::kMainMenu);
}

void TDSplashScreens::update(float dt)
{
    if (mReadPictures)
    {
        // The frame that read a picture spent that time before the picture showed: it counts as
        // one ordinary frame, so that the fade-in keeps its full length.
        mReadPictures = false;
        dt = std::min(dt, kOrdinaryFrame);
    }
    HUDWindow::update(dt);
    const int count = static_cast<int>(logos.size());
    if (current < count)
    {
        SplashLogo& logo = logos[static_cast<std::size_t>(current)];
        logo.time += dt;
        if (logo.phase < 3 && logo.time > kPhaseLength[logo.phase])
        {
            ++logo.phase;
            logo.time = 0.0f;
        }
        if (logo.phase >= 3)
            ++current;
    }
    // At or past the end (a press may have skipped beyond it): the splash is over.
    if (current >= count)
        alive = false;
}

TDSplashScreens::Fade TDSplashScreens::fadeOf(int index, int count, int phase, float time)
{
    // The first logo brings the backdrop up out of black with it and the last one takes it
    // down again; in between only the logos fade, over the backdrop.
    float in = phase == 0 ? std::clamp(1.0f - time / kPhaseLength[0], 0.0f, 1.0f) : 0.0f;
    float out = phase == 2 ? std::clamp(time / kPhaseLength[2], 0.0f, 1.0f) : 0.0f;
    Fade fade;
    if (index == 0 && in > 0.0f)
        fade.black = in;
    else
        fade.logo -= in;
    if (index == count - 1 && out > 0.0f)
        fade.black = out;
    else
        fade.logo -= out;
    fade.logo = std::clamp(fade.logo, 0.0f, 1.0f);
    return fade;
}

void TDSplashScreens::draw(render::Graphics& g)
{
    if (current < 0 || current >= static_cast<int>(logos.size()))
        return;
    SplashLogo& logo = logos[static_cast<std::size_t>(current)];
    GameShell* shell = GameShell::instance();
    const float cx = shell ? shell->visibleCentreX : 512.0f;
    const float cy = shell ? shell->visibleCentreY : 384.0f;
    // The backdrop and the fade span the whole window (the widest screen until the bars have told
    // its width): the bars beside the picture show the rest of the backdrop.
    const float width = std::max(kWidestScreen, mWindowWidth);
    const math::Rect screen{cx - width / 2.0f, 0.0f, width, 768.0f};
    const Fade fade = fadeOf(current, static_cast<int>(logos.size()), logo.phase, logo.time);
    mBlack = fade.black;
    if (fade.black >= 1.0f)
    {
        // Nothing shows through yet (the very first frame): the pictures are read once they do,
        // which keeps the first frame of a cold start cheap.
        g.SetColor(0.0f, 0.0f, 0.0f, 1.0f);
        g.FillRect(screen);
        g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    render::TextureFactory* textures = ShellResources::textures();
    if (!mBackdropTried)
    {
        mBackdropTried = true;
        const std::wstring path = app::wideFromUtf8(td::manifest::kLogoBackdrop);
        if (textures && resource::loadImage(textures, path, nullptr, mBackdrop) != CV_OK)
            CV_LOG(L"no splash backdrop '%s': the logos show on black\n", path);
        mReadPictures = true;
    }
    if (!logo.imageTried)
    {
        logo.imageTried = true;
        mReadPictures = true;
        if (textures && !logo.name.empty())
            (void)resource::loadImage(textures, logo.name, nullptr, logo.image);
    }
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    if (mBackdrop)
        g.DrawImage(render::textureImageOf(*mBackdrop), render::DestRect{screen});
    if (logo.image && fade.logo > 0.0f)
    {
        g.SetColor(1.0f, 1.0f, 1.0f, fade.logo);
        g.DrawImage(render::textureImageOf(*logo.image))
            .SetAnchor(render::AnchorCenter, render::AnchorCenter)
            .Translate(cx, cy);
    }
    if (fade.black > 0.0f)
    {
        g.SetColor(0.0f, 0.0f, 0.0f, fade.black);
        g.FillRect(screen);
    }
    g.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

std::wstring TDSplashScreens::nameAt(float, float)
{
    ++current;
    return current >= static_cast<int>(logos.size()) ? L"done" : std::wstring();
}

void TDSplashScreens::onClosed()
{
    if (GameShell* shell = GameShell::instance())
        shell->openMainMenu();
}

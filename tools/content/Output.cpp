/*
 * Turns in-memory Surface pictures into files: raw byte files, PNG through libpng, and DDS and PSD
 * containers built byte by byte in a std::string and written in one go by writeBytes.
 * LayeredFolder gathers the layers of one folder under the data path. Plain layers are written as
 * PNGs at once, while atlased layers keep their pictures until finish packs them. finish must be
 * called last: it packs each atlas, writes layers.xml with atlas texture coordinates, can draw a
 * preview picture, and clears the layer list. Each writer reports problems on stderr and returns
 * false, and LayeredFolder folds those results into ok_.
 */
#include "Output.h"

#include "Paint.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

namespace gen {

namespace {

// Creates every missing folder above file. The error_code overload reports failure through ec
// instead of throwing, and an existing folder is not an error.
bool ensureParent(const fs::path& file)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
    {
        std::fprintf(stderr, "fenrow-content: cannot create folder %s: %s\n", file.parent_path().string().c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

// Replaces the file's whole content. A failed open leaves the stream failed, so the one check
// after write covers both open and write failures.
bool writeBytes(const fs::path& file, const std::string& bytes)
{
    if (!ensureParent(file))
        return false;
    std::ofstream o(file, std::ios::binary | std::ios::trunc);
    o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!o)
    {
        std::fprintf(stderr, "fenrow-content: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

// Appends the low 16 bits of v, high byte first. Higher bits are dropped, and put32be relies on
// that.
void put16be(std::string& b, uint32_t v)
{
    b.push_back(static_cast<char>((v >> 8) & 255));
    b.push_back(static_cast<char>(v & 255));
}
// Big-endian, for PSD: 0x12345678 gives bytes 12 34 56 78.
void put32be(std::string& b, uint32_t v)
{
    put16be(b, v >> 16);
    put16be(b, v & 0xffff);
}
// Little-endian, for DDS: 124 gives bytes 7C 00 00 00.
void put32le(std::string& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>((v >> (8 * i)) & 255));
}

// Escapes the characters that would break a double-quoted attribute value in layers.xml. Other
// bytes, including UTF-8, pass through unchanged.
std::string xmlEscape(const std::string& s)
{
    std::string o;
    for (char c : s)
    {
        switch (c)
        {
        case '&': o += "&amp;"; break;
        case '<': o += "&lt;"; break;
        case '>': o += "&gt;"; break;
        case '"': o += "&quot;"; break;
        default: o += c;
        }
    }
    return o;
}

} // namespace

bool writeText(const fs::path& file, const std::string& text) { return writeBytes(file, text); }

bool writePng(const fs::path& file, const Surface& s)
{
    if (!ensureParent(file))
        return false;
    FILE* fp = std::fopen(file.string().c_str(), "wb");
    if (!fp)
    {
        std::fprintf(stderr, "fenrow-content: cannot write %s\n", file.string().c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports encoding errors by longjmp back to this setjmp, and the nonzero return lands
    // here, so one cleanup path serves both failed creation and later errors.
    if (!png || !info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        std::fprintf(stderr, "fenrow-content: PNG encoding failed for %s\n", file.string().c_str());
        return false;
    }
    png_init_io(png, fp);
    // Fast settings: the data folder is rebuilt often and its size hardly matters.
    png_set_compression_level(png, 3);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width()), static_cast<png_uint_32>(s.height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Each row is width*4 bytes of 8-bit RGBA, which matches the IHDR colour type. With width 100,
    // row y starts at byte y*400.
    const std::vector<uint8_t> px = s.rgba();
    for (int y = 0; y < s.height(); ++y)
        png_write_row(png, px.data() + static_cast<size_t>(y) * s.width() * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose flushes buffered data, so its result is the last chance to catch a write failure.
    const bool ok = std::fclose(fp) == 0;
    if (!ok)
        std::fprintf(stderr, "fenrow-content: cannot write %s\n", file.string().c_str());
    return ok;
}

// Writes the 4-byte magic plus a 124-byte header, then uncompressed pixels with no mip levels.
bool writeDds(const fs::path& file, const Surface& s)
{
    const int w = s.width(), h = s.height();
    std::string b = "DDS ";
    put32le(b, 124);
    put32le(b, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000); // caps, height, width, pitch, pixel format
    put32le(b, static_cast<uint32_t>(h));
    put32le(b, static_cast<uint32_t>(w));
    // Pitch is bytes per row: width 64 gives 256.
    put32le(b, static_cast<uint32_t>(w * 4));
    put32le(b, 0); // depth
    put32le(b, 0); // mipmaps
    for (int i = 0; i < 11; ++i)
        put32le(b, 0);
    put32le(b, 32);          // pixel format size
    put32le(b, 0x40 | 0x1);  // RGB + alpha pixels
    put32le(b, 0);           // no four-character code
    // 32 bits per pixel, followed by the red, green, blue and alpha masks applied to each
    // little-endian pixel word.
    put32le(b, 32);
    put32le(b, 0x00ff0000);
    put32le(b, 0x0000ff00);
    put32le(b, 0x000000ff);
    put32le(b, 0xff000000);
    put32le(b, 0x1000); // texture
    for (int i = 0; i < 4; ++i)
        put32le(b, 0);
    const std::vector<uint8_t> px = s.rgba();
    // Reorders each RGBA pixel to B, G, R, A so the little-endian word matches the masks above,
    // with alpha in the top byte.
    for (size_t i = 0; i < px.size(); i += 4)
    {
        b.push_back(static_cast<char>(px[i + 2]));
        b.push_back(static_cast<char>(px[i + 1]));
        b.push_back(static_cast<char>(px[i + 0]));
        b.push_back(static_cast<char>(px[i + 3]));
    }
    return writeBytes(file, b);
}

// Everything is built in memory because each length field must come before the data it measures.
bool writePsd(const fs::path& file, int width, int height, const std::vector<PsdLayer>& layersTopDown)
{
    // Records are stored bottom to top; the bottom one is a 1 x 1 transparent background.
    Surface background(1, 1);
    std::vector<PsdLayer> records;
    // This record points at a local Surface, so records must not outlive this call.
    records.push_back({"background", 0, 0, &background, 255});
    for (auto it = layersTopDown.rbegin(); it != layersTopDown.rend(); ++it)
        records.push_back(*it);

    // Layer info holds the record count, then every record (bounds, channel table, blend settings,
    // extra data), then all channel pixels in the same record order.
    std::string info;
    put16be(info, static_cast<uint32_t>(records.size()));
    std::string channelData;
    for (const PsdLayer& l : records)
    {
        const int w = l.image->width(), h = l.image->height();
        // Bounds are top, left, bottom, right in canvas pixels: a 10x5 picture at x=3, y=7 gives
        // 7, 3, 12, 13.
        put32be(info, static_cast<uint32_t>(l.y));
        put32be(info, static_cast<uint32_t>(l.x));
        put32be(info, static_cast<uint32_t>(l.y + h));
        put32be(info, static_cast<uint32_t>(l.x + w));
        put16be(info, 4);
        // Channel ID -1 is transparency and 0 to 2 are red, green and blue. Each length is a
        // 2-byte compression tag plus one byte per pixel, so a 40x30 layer gives 1202.
        const int16_t ids[4] = {-1, 0, 1, 2};
        for (int16_t id : ids)
        {
            put16be(info, static_cast<uint16_t>(id));
            put32be(info, static_cast<uint32_t>(2 + w * h));
        }
        info += "8BIMnorm";
        info.push_back(static_cast<char>(l.opacity));
        info.push_back(0); // clipping
        info.push_back(0); // flags: visible
        info.push_back(0);
        // Extra data is empty mask and blending-range blocks, then the name, and its length is
        // written before it.
        std::string extra;
        put32be(extra, 0); // mask data
        put32be(extra, 0); // blending ranges
        // The name is a Pascal string: one length byte, then the characters, padded to a multiple
        // of 4. "hello" takes 6 bytes and becomes 8.
        std::string name = l.name.substr(0, 255);
        std::string pascal;
        pascal.push_back(static_cast<char>(name.size()));
        pascal += name;
        while (pascal.size() % 4)
            pascal.push_back(0);
        extra += pascal;
        put32be(info, static_cast<uint32_t>(extra.size()));
        info += extra;

        const std::vector<uint8_t> px = l.image->rgba();
        // Pixel planes must follow the ID order above, so alpha (rgba byte 3) comes first, then
        // red, green and blue. Each plane is tag 0 (raw) plus w*h bytes.
        const int order[4] = {3, 0, 1, 2};
        for (int c : order)
        {
            put16be(channelData, 0); // raw
            for (size_t i = 0; i < px.size(); i += 4)
                channelData.push_back(static_cast<char>(px[i + c]));
        }
    }
    info += channelData;
    if (info.size() % 2)
        info.push_back(0);

    // File header: version 1, six reserved bytes, 4 channels, height, width, 8 bits per channel,
    // colour mode 3 (RGB).
    std::string b = "8BPS";
    put16be(b, 1);
    b.append(6, '\0');
    put16be(b, 4);
    put32be(b, static_cast<uint32_t>(height));
    put32be(b, static_cast<uint32_t>(width));
    put16be(b, 8);
    put16be(b, 3);
    put32be(b, 0); // colour mode data
    put32be(b, 0); // image resources
    // The layer section stores its own length, then the layer info length and data, then an empty
    // global mask block.
    std::string layerSection;
    put32be(layerSection, static_cast<uint32_t>(info.size()));
    layerSection += info;
    put32be(layerSection, 0); // global mask info
    put32be(b, static_cast<uint32_t>(layerSection.size()));
    b += layerSection;
    // merged image: raw, fully transparent
    put16be(b, 0);
    // One zero byte per pixel per channel, so a 100x50 canvas adds 20000 bytes.
    b.append(static_cast<size_t>(width) * height * 4, '\0');
    return writeBytes(file, b);
}

// Deleting layers.xml keeps the folder without a description until finish writes one. Any error,
// including a missing file, is ignored through ec.
LayeredFolder::LayeredFolder(const Output& out, std::string relPath, int width, int height, bool keepForPreview)
    : out_(out), relPath_(std::move(relPath)), width_(width), height_(height), keep_(keepForPreview)
{
    std::error_code ec;
    fs::remove_all(out_.data / relPath_ / "layers.xml", ec);
}

void LayeredFolder::add(const std::string& name, int x, int y, Surface img, int ind, int opacity)
{
    Layer l;
    l.name = name;
    l.x = x;
    l.y = y;
    l.w = img.width();
    l.h = img.height();
    l.ind = ind;
    l.opacity = opacity;
    // writePng sits left of && so it runs even after an earlier failure. ok_ stays false from then
    // on.
    ok_ = writePng(out_.data / relPath_ / (name + ".png"), img) && ok_;
    if (keep_)
        l.img = std::make_shared<Surface>(std::move(img));
    layers_.push_back(std::move(l));
}

void LayeredFolder::addEmpty(const std::string& name, int x, int y, int w, int h, int ind)
{
    // Sizes below 1 are raised to 1, so the PNG has at least one pixel and the layer records that
    // size. The slot flag makes the preview draw an outline instead of the picture.
    add(name, x, y, Surface(std::max(1, w), std::max(1, h)), ind);
    layers_.back().slot = true;
}

// Unlike addEmpty, this writes no file and keeps no picture. Only the rectangle appears in
// layers.xml.
void LayeredFolder::addBox(const std::string& name, int x, int y, int w, int h, int ind)
{
    Layer l;
    l.name = name;
    l.x = x;
    l.y = y;
    l.w = w;
    l.h = h;
    l.ind = ind;
    l.slot = true;
    layers_.push_back(std::move(l));
}

void LayeredFolder::addMarker(const std::string& name, int x, int y, int ind)
{
    addEmpty(name, x, y, 1, 1, ind);
}

// The picture is kept whatever keepForPreview says, because packAtlas blits it during finish.
// Nothing is written here.
void LayeredFolder::addAtlased(const std::string& name, int x, int y, Surface img, int ind, const std::string& atlasName)
{
    Layer l;
    l.name = name;
    l.x = x;
    l.y = y;
    l.w = img.width();
    l.h = img.height();
    l.ind = ind;
    l.atlas = atlasName;
    l.img = std::make_shared<Surface>(std::move(img));
    layers_.push_back(std::move(l));
}

// Only an earlier atlased layer can be aliased, and the first match by name is used. The copy
// shares its picture through the shared_ptr and stores the source index, which stays valid because
// layers_ only grows until finish.
void LayeredFolder::addAlias(const std::string& name, const std::string& existing, int ind)
{
    for (size_t i = 0; i < layers_.size(); ++i)
    {
        if (layers_[i].name == existing && !layers_[i].atlas.empty())
        {
            Layer l = layers_[i];
            l.name = name;
            l.ind = ind;
            l.aliasOf = static_cast<int>(i);
            layers_.push_back(std::move(l));
            return;
        }
    }
    std::fprintf(stderr, "fenrow-content: %s: no atlased layer '%s' to alias\n", relPath_.c_str(), existing.c_str());
    ok_ = false;
}

// Shelf packing: items sorted tallest first fill rows left to right, each with a 1-pixel border.
// Width doubles from 64 until it holds the widest item and its square covers the padded area, and
// height then doubles until all rows fit. Three 30x20 pictures pad to 32x22 (area 2112), so width
// stays 64. Two of them share row one at ax 1 and 33, the third goes to ay 23, and the used height
// of 44 becomes 64.
bool LayeredFolder::packAtlas(const std::string& atlasName, int& atlasW, int& atlasH)
{
    std::vector<size_t> items;
    int area = 0, widest = 0;
    for (size_t i = 0; i < layers_.size(); ++i)
    {
        // Aliases are skipped so no cell is packed twice.
        if (layers_[i].atlas == atlasName && layers_[i].aliasOf < 0)
        {
            items.push_back(i);
            area += (layers_[i].w + 2) * (layers_[i].h + 2);
            widest = std::max(widest, layers_[i].w + 2);
        }
    }
    // stable_sort keeps insertion order among equal heights, so layouts repeat from run to run.
    std::stable_sort(items.begin(), items.end(), [&](size_t a, size_t b) { return layers_[a].h > layers_[b].h; });
    atlasW = 64;
    while (atlasW < widest || atlasW * atlasW < area)
        atlasW *= 2;
    int x = 0, y = 0, rowH = 0;
    for (size_t i : items)
    {
        Layer& l = layers_[i];
        if (x + l.w + 2 > atlasW)
        {
            x = 0;
            y += rowH;
            rowH = 0;
        }
        l.ax = x + 1;
        l.ay = y + 1;
        x += l.w + 2;
        rowH = std::max(rowH, l.h + 2);
    }
    atlasH = 64;
    while (atlasH < y + rowH)
        atlasH *= 2;
    Surface atlas(atlasW, atlasH);
    for (size_t i : items)
        atlas.blit(*layers_[i].img, layers_[i].ax, layers_[i].ay);
    // Aliases take their source's cell after it has been placed.
    for (Layer& l : layers_)
    {
        if (l.aliasOf >= 0 && layers_[static_cast<size_t>(l.aliasOf)].atlas == atlasName)
        {
            l.ax = layers_[static_cast<size_t>(l.aliasOf)].ax;
            l.ay = layers_[static_cast<size_t>(l.aliasOf)].ay;
        }
    }
    return writePng(out_.data / relPath_ / atlasName, atlas);
}

void LayeredFolder::previewText(int x, int y, int w, int h, const std::string& text)
{
    overlays_.push_back({x, y, w, h, text, {}});
}

void LayeredFolder::previewPicture(int x, int y, int w, int h, const std::string& layer)
{
    overlays_.push_back({x, y, w, h, {}, layer});
}

// Atlases are packed before layers.xml is written, because the texture coordinates need each cell
// position and atlas size.
bool LayeredFolder::finish()
{
    std::map<std::string, std::pair<int, int>> atlasSizes;
    for (const Layer& l : layers_)
    {
        // Each distinct atlas is packed once, and the map supplies its size below.
        if (!l.atlas.empty() && !atlasSizes.count(l.atlas))
        {
            int w = 0, h = 0;
            ok_ = packAtlas(l.atlas, w, h) && ok_;
            atlasSizes[l.atlas] = {w, h};
        }
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Layers>\n";
    char buf[512];
    for (const Layer& l : layers_)
    {
        std::snprintf(buf, sizeof buf, "  <Layer name=\"%s\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" opacity=\"%d\" ind=\"%d\"",
                      xmlEscape(l.name).c_str(), l.x, l.y, l.w, l.h, l.opacity, l.ind);
        xml += buf;
        if (!l.atlas.empty())
        {
            const auto [aw, ah] = atlasSizes[l.atlas];
            // Coordinates are fractions of the atlas size, with v counted from the bottom. A 30x20
            // cell at ax=1, ay=1 in a 64x64 atlas gives tu1 0.015625, tv1 0.671875, tu2 0.484375
            // and tv2 0.984375.
            std::snprintf(buf, sizeof buf, " atlas=\"%s\" tu1=\"%.8f\" tv1=\"%.8f\" tu2=\"%.8f\" tv2=\"%.8f\"",
                          xmlEscape(l.atlas).c_str(), double(l.ax) / aw, 1.0 - double(l.ay + l.h) / ah,
                          double(l.ax + l.w) / aw, 1.0 - double(l.ay) / ah);
            xml += buf;
        }
        xml += "/>\n";
    }
    xml += "</Layers>\n";
    ok_ = writeText(out_.data / relPath_ / "layers.xml", xml) && ok_;

    if (keep_ && !out_.preview.empty())
    {
        Surface pv(width_, height_);
        cairo_set_source_rgb(pv.cr(), 0.2, 0.2, 0.22);
        cairo_paint(pv.cr());
        std::vector<const Layer*> order;
        for (const Layer& l : layers_)
            order.push_back(&l);
        // Layers are drawn in ascending ind, and equal ind keeps insertion order.
        std::stable_sort(order.begin(), order.end(), [](const Layer* a, const Layer* b) { return a->ind < b->ind; });
        auto hasOverlay = [&](const Layer* l) {
            for (const Overlay& o : overlays_)
                if (o.x == l->x && o.y == l->y && o.w == l->w && o.h == l->h)
                    return true;
            return false;
        };
        for (const Layer* l : order)
        {
            // A slot is skipped when an overlay has exactly its rectangle or its name ends in
            // "/label". Other slots are outlined in magenta and labelled with their name.
            if (l->slot && (hasOverlay(l) || (l->name.size() > 6 && l->name.compare(l->name.size() - 6, 6, "/label") == 0)))
                continue;
            if (l->slot)
            {
                // The +0.5 puts the 1-pixel stroke on pixel centres, so it stays sharp and inside
                // the w x h box.
                cairo_rectangle(pv.cr(), l->x + 0.5, l->y + 0.5, l->w - 1, l->h - 1);
                cairo_set_source_rgba(pv.cr(), 1, 0, 1, 0.7);
                cairo_set_line_width(pv.cr(), 1);
                cairo_stroke(pv.cr());
                cairo_move_to(pv.cr(), l->x + 2, l->y + 10);
                cairo_set_font_size(pv.cr(), 9);
                cairo_show_text(pv.cr(), l->name.c_str());
            }
            else if (l->img)
                pv.blit(*l->img, l->x, l->y, l->opacity / 255.0);
        }
        for (const Overlay& o : overlays_)
        {
            // Every kept layer with this name is scaled onto the overlay box. A 20x10 picture over
            // a 40x40 box scales by 2 across and 4 down.
            if (!o.layer.empty())
            {
                for (const Layer& l : layers_)
                    if (l.name == o.layer && l.img)
                    {
                        cairo_save(pv.cr());
                        cairo_translate(pv.cr(), o.x, o.y);
                        cairo_scale(pv.cr(), double(o.w) / l.w, double(o.h) / l.h);
                        cairo_set_source_surface(pv.cr(), l.img->raw(), 0, 0);
                        cairo_paint(pv.cr());
                        cairo_restore(pv.cr());
                    }
                continue;
            }
            TextStyle t;
            // Text size follows the box height up to 48: height 40 gives 24.8 with an outline of
            // about 1.74.
            t.size = std::min(48.0, o.h * 0.62);
            t.outlineWidth = std::max(1.5, t.size * 0.07);
            drawTextInBox(pv.cr(), o.text, o.x, o.y, o.w, o.h, t);
        }
        // Slashes become underscores so each folder yields one flat file name: "td/main_menu"
        // gives "td_main_menu.png".
        std::string flat = relPath_;
        std::replace(flat.begin(), flat.end(), '/', '_');
        ok_ = writePng(out_.preview / (flat + ".png"), pv) && ok_;
    }
    // Clearing layers_ frees the kept pictures, and overlays_ are left as they are.
    layers_.clear();
    return ok_;
}

} // namespace gen

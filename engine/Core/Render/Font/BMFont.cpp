/*
 * Bitmap font resource that reads a `.fnt` description at load time and defers loading its page
 * images until they are needed. onLoad reads `<resource name>.fnt` through FileManager, and
 * parseBMFont fills mInfo and mGlyphs. onLoad then only marks the pages as pending. page,
 * pageCount and pageSizes (and through them layout and RenderText) call loadPages, which decodes
 * the page images once. onUnload drops the images without re-arming that load. RenderText lays the
 * text out into glyph quads, shifts them by the request's block offset and issues one textured
 * draw per run of consecutive quads on the same page.
 */
#include "Core/Render/Font/BMFont.h"

#include "Core/App/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/TextEncoding.h"
#include "Core/Render/Font/BMFontReader.h"
#include "Core/Render/Font/DrawTextParam.h"
#include "Core/Render/Render.h"
#include "Core/Resource/Image.h"
#include "Core/Resource/ResourceManager.h"

namespace render {
namespace {

// Shared by every BMFont. loadDescription reads it at parse time and pageSizes reads it on every
// call, so changing it after a load rescales page sizes but not the glyph measures already read.
float sFontScale = 1.0f;

std::uint32_t specularForTint(float tint)
{
    const std::uint32_t t = static_cast<std::uint32_t>(static_cast<std::int32_t>(tint * 255.0f)) & 0xFFu;
    return (t << 8) | (255u - t);
}

} // namespace

BMFont::BMFont() = default;
BMFont::~BMFont() = default;

void BMFont::setFontScale(float scale) { sFontScale = scale; }
float BMFont::fontScale() { return sFontScale; }

CVResultEnum BMFont::release() { return resource::ResourceManager::releaseResource(this); }

// mGlyphs is emptied first so a reload keeps no glyphs from the previous description; mInfo is not
// reset and only has the fields parseBMFont reaches overwritten. Size and base are copied even on
// failure, and a zero line gap makes the line advance equal the size.
CVResultEnum BMFont::loadDescription(const std::string& xml, const std::wstring& nameForLog)
{
    mGlyphs.clear();
    const CVResultEnum result = parseBMFont(xml, sFontScale, mInfo, mGlyphs, nameForLog);
    mSize = mInfo.size;
    mBase = mInfo.base;
    mLineGap = 0.0f;
    return result;
}

CVResultEnum BMFont::onLoad()
{
    // For the resource name "fonts/main" this reads "fonts/main.fnt".
    const std::wstring path = resourceName() + L".fnt";
    std::string xml;
    if (file::FileManager::instance().readFile(path, xml) != CV_OK)
    {
        CV_LOG_ERROR(L"Font file '%s' cannot be read\n", path);
        return CV_FAIL;
    }
    CV_RETURN_IF_FAILED(loadDescription(xml, path));
    // Images from an earlier load are dropped and only flagged for reload, so a load decodes no
    // images.
    mPages.clear();
    mPagesPending = true;
    return CV_OK;
}

void BMFont::loadPages() const
{
    if (!mPagesPending)
        return;
    // The flag is cleared before any image loads, so a page that fails is not retried on later
    // calls; only the next onLoad arms it again.
    mPagesPending = false;
    const std::wstring path = resourceName() + L".fnt";
    const std::size_t slash = path.find_last_of(L"/\\");
    // Takes the folder including its separator: "data/fonts/main.fnt" gives "data/fonts/". A name
    // without a slash gives an empty folder, so page files resolve relative to the working path
    // the file manager uses.
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    mPages.clear();
    // The slots are sized to the page count from the description, so slot index equals page id and
    // unlisted or failed pages stay null.
    mPages.resize(mInfo.pageFiles.size());
    for (std::size_t i = 0; i < mInfo.pageFiles.size(); ++i)
    {
        if (mInfo.pageFiles[i].empty())
            continue; // the file lists no page with this id; its glyphs draw nothing
        const std::wstring pagePath = folder + ::toWide(mInfo.pageFiles[i]);
        // A missing page costs only the glyphs on it: the font still draws the rest.
        if (resource::loadImage(mRender, pagePath, nullptr, mPages[i]) != CV_OK)
        {
            CV_LOG_ERROR(L"Font '%s': page image '%s' cannot be loaded; its glyphs will not draw\n", path,
                         pagePath);
            // Clears whatever loadImage may have left in the slot, so page() reports this id as
            // null.
            mPages[i].reset();
        }
    }
}

const Image* BMFont::page(std::size_t id) const
{
    loadPages();
    // Ids past the page count and pages that failed both give null rather than an error.
    return id < mPages.size() ? mPages[id].get() : nullptr;
}

std::size_t BMFont::pageCount() const
{
    loadPages();
    return mPages.size();
}

CVResultEnum BMFont::onUnload()
{
    mPages.clear();
    // With pending false, page accesses after an unload see no pages and do not reload them until
    // the next onLoad.
    mPagesPending = false;
    return CV_OK;
}

std::vector<PageSize> BMFont::pageSizes() const
{
    loadPages();
    std::vector<PageSize> sizes(mPages.size());
    // Page sizes are pixel sizes times the current scale. A missing page keeps a
    // default-constructed PageSize.
    for (std::size_t i = 0; i < mPages.size(); ++i)
        if (mPages[i])
            sizes[i] = PageSize{static_cast<float>(mPages[i]->width()) * sFontScale,
                                static_cast<float>(mPages[i]->height()) * sFontScale};
    return sizes;
}

void BMFont::layout(std::wstring_view text, const TextLayoutOptions& options, std::vector<TextLine>& lines,
                    BlockSize& block, std::vector<GlyphQuad>* quads) const
{
    lines.clear();
    // Lines are broken first, then the block is measured from size and line advance. Only a
    // request for quads reaches pageSizes, so measuring alone never loads page images.
    breakLines(mGlyphs, text, options, lines);
    block = measureBlock(lines, options, GetSize(), GetLineAdvance());
    if (quads)
        layoutQuads(mGlyphs, text, options, lines, block, GetLineAdvance(), pageSizes(), *quads);
}

CVResultEnum BMFont::RenderText(Graphics* context, DrawTextParam* request, std::wstring_view text,
                                const TextLayoutOptions& options, BlockSize* outSize)
{
    // Neither drawing nor measuring was asked for, so the layout is skipped.
    if (!context && !outSize)
        return CV_OK;
    std::vector<TextLine> lines;
    std::vector<GlyphQuad> quads;
    BlockSize block;
    // Quads are built only when there is a context to draw them into.
    layout(text, options, lines, block, context ? &quads : nullptr);
    if (outSize)
        *outSize = block;
    if (!context || quads.empty())
        return CV_OK;

    float dx = 0.0f;
    float dy = 0.0f;
    // Without a request the quads keep their block coordinates (offset zero). Otherwise the
    // request's alignment turns the block size and base into a shift.
    if (request)
        request->blockOffset(block.width, block.height, GetBase(), dx, dy);
    const std::uint32_t diffuse = context->color().packed();
    const std::uint32_t specular = specularForTint(context->tint());

    DrawParam unplaced; // draws made without a request keep their block coordinates
    unplaced.disarm();
    DrawParam& placement = (request && request->request) ? *request->request : unplaced;

    // One textured draw per run of consecutive glyphs on the same page.
    std::vector<SVertex2D> vertices;
    // Quads are grouped by consecutive page only, which keeps draw order. Pages 0,0,1,0 give three
    // draws: two quads from page 0, one from page 1, then one from page 0.
    std::size_t runStart = 0;
    while (runStart < quads.size())
    {
        const std::int32_t page = quads[runStart].page;
        std::size_t runEnd = runStart;
        vertices.clear();
        for (; runEnd < quads.size() && quads[runEnd].page == page; ++runEnd)
        {
            const GlyphQuad& q = quads[runEnd];
            const float l = q.left + dx;
            const float t = q.top + dy;
            const float r = q.right + dx;
            const float b = q.bottom + dy;
            // Four corners per quad, clockwise from top-left, with (u0,v0) at the top-left. The
            // count passed to the draw is quads, not vertices.
            vertices.push_back(SVertex2D{l, t, 0.0f, 1.0f, diffuse, specular, q.u0, q.v0});
            vertices.push_back(SVertex2D{r, t, 0.0f, 1.0f, diffuse, specular, q.u1, q.v0});
            vertices.push_back(SVertex2D{r, b, 0.0f, 1.0f, diffuse, specular, q.u1, q.v1});
            vertices.push_back(SVertex2D{l, b, 0.0f, 1.0f, diffuse, specular, q.u0, q.v1});
        }
        // A run on a negative page or a page without an image or texture is skipped, but runStart
        // still advances past it.
        const Image* image = page >= 0 ? this->page(static_cast<std::size_t>(page)) : nullptr;
        if (image && image->texture())
            CV_RETURN_IF_FAILED(drawTexturedQuads(*context, placement, image->texture(), vertices.data(),
                                                  static_cast<std::uint32_t>(runEnd - runStart)));
        runStart = runEnd;
    }
    return CV_OK;
}

} // namespace render

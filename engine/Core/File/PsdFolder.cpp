/*
 * Turns a folder's layers.xml into layer descriptions and serves the layers' files through the
 * container the folder was opened from. The constructor reads the XML through the source
 * container, parses it with parseLayersXml and registers each layer with addLayer. A failure at
 * any step sets mLoadFailed and registers nothing. openStream and openLayer then resolve names
 * relative to mPath inside mSource.
 */
#include "Core/File/PsdFolder.h"

#include "Core/App/Log.h"
#include "Core/File/PathUtil.h"
#include "Core/File/Stream.h"
#include "Core/File/XmlReader.h"

#include <tinyxml2.h>

namespace file {

CVResultEnum parseLayersXml(const std::string& utf8, const std::wstring& rootPath, std::vector<base::ImageInfo>& out,
                            const std::wstring& nameForLog)
{
    out.clear();
    tinyxml2::XMLDocument doc;
    if (!xml::parse(doc, utf8, nameForLog))
        return CV_FAIL;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("Layers");
    if (!root)
    {
        CV_LOG_ERROR(L"'%s' has no Layers element\n", nameForLog);
        return CV_FAIL;
    }
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("Layer"); e; e = e->NextSiblingElement("Layer"))
    {
        // A layer without a name ends the list, whatever follows it.
        if (!xml::hasAttr(e, "name"))
            break;
        base::ImageInfo info;
        info.name = xml::wstrAttr(e, "name");
        // Position and size are whole numbers in the file but are kept as floats in the rectangle.
        info.rect = {float(xml::intAttr(e, "x")), float(xml::intAttr(e, "y")), float(xml::intAttr(e, "width")),
                     float(xml::intAttr(e, "height"))};
        info.opacity = xml::intAttr(e, "opacity");
        info.index = xml::intAttr(e, "ind");
        if (xml::hasAttr(e, "atlas"))
        {
            const double tu1 = xml::doubleAttr(e, "tu1");
            const double tv1 = xml::doubleAttr(e, "tv1");
            const double tu2 = xml::doubleAttr(e, "tu2");
            const double tv2 = xml::doubleAttr(e, "tv2");
            info.inAtlas = 1;
            info.atlasPath = rootPath + xml::wstrAttr(e, "atlas");
            // The file counts v from the bottom; the engine counts it from the top.
            info.atlasRect = {float(tu1), float(1.0 - tv2), float(tu2 - tu1), float(tv2 - tv1)};
        }
        out.push_back(std::move(info));
    }
    return CV_OK;
}

PsdFolder::PsdFolder(const std::wstring& path, FileContainer* source) : ImageContainer(path, source)
{
    const std::wstring xmlPath = path + L"/layers.xml";
    // With no source there is nothing to read from, and the null stream takes the same failure
    // path as an unreadable file.
    std::unique_ptr<base::Stream> stream = source ? source->openStream(xmlPath) : nullptr;
    std::string text;
    std::vector<base::ImageInfo> layers;
    if (!stream || base::readWhole(*stream, text) != CV_OK ||
        parseLayersXml(text, getRootPath(), layers, xmlPath) != CV_OK)
    {
        mLoadFailed = true;
        return;
    }
    // Each layer is moved into its own heap object, so the parsed vector's entries are left hollow
    // once the loop ends.
    for (base::ImageInfo& layer : layers)
        addLayer(std::make_unique<base::ImageInfo>(std::move(layer)));
}

std::unique_ptr<base::Stream> PsdFolder::openStream(const std::wstring& path)
{
    return mSource ? mSource->openStream(mPath + L"/" + path) : nullptr;
}

std::unique_ptr<ImageFileInfo> PsdFolder::openLayer(const std::wstring& name, const ExtensionList& extensions,
                                                    int* index)
{
    const base::ImageInfo* layer = layerInfo(name);
    if (!layer)
        return nullptr;
    // Atlas layers, and calls that pass no extensions, keep the bare name as the data path and
    // leave index untouched.
    std::wstring dataPath = name;
    if (!layer->inAtlas && !extensions.empty())
    {
        int found = 0;
        if (!mSource || !mSource->fileExists(mPath + L"/" + name, extensions, &found))
            return nullptr;
        // found indexes extensions, so a match on the second entry gives the name plus that
        // extension and reports index 1.
        dataPath = name + extensions[static_cast<std::size_t>(found)];
        if (index)
            *index = found;
    }
    return std::make_unique<ImageFileInfo>(baseNameOf(name), dataPath, this, *layer);
}

} // namespace file

#pragma once
// The image files that answer one image name. The search for a picture tries the name with every
// extension of file::imageExtensions() in order and uses the first file that exists; a second file
// of the same name (a "bg.jpg" beside "bg.png") is shadowed by it. Texture loading logs what is
// shadowed and falls back to it only when the first file cannot be decoded; the data check reports
// it.
//
//   const std::vector<int> found = resource::imageFileCandidates(source, L"td/ui/menu/bg");
//   // found[0] is the file the game loads, found[1...] are shadowed

#include <string>
#include <vector>

namespace file {
class FileContainer;
}

namespace resource {

/// Positions in file::imageExtensions() of the extensions with which a file named stem exists in
/// source, in search order. Empty when none exists.
std::vector<int> imageFileCandidates(file::FileContainer& source, const std::wstring& stem);

/// stem + the extension at that position of file::imageExtensions().
std::wstring imageFileName(const std::wstring& stem, int extensionIndex);

/// The extension that picks the decoder for the file found at that extension position: the list's
/// extension, or the name's own when the name matched as given.
std::wstring imageDecoderExtension(int extensionIndex, const std::wstring& name);

/// True when the file stem + the extension at that position opens and decodes the way a texture
/// load reads it; a refusal is logged with its reason.
bool imageFileDecodes(file::FileContainer& source, const std::wstring& stem, int extensionIndex);

/// Logs each file that the first candidate shadows, once per process for each file.
void logShadowedImageFiles(const std::wstring& stem, const std::vector<int>& candidates);

/// The files a texture load tries for stem, given the extension position the search found: that
/// file first, then, when the name was found with an added extension, the other files of that name
/// in search order (each tried only when the ones before cannot be decoded, so a damaged or
/// disguised file does not hide a good one). A name found as given is that one file. Logs the
/// shadowed files.
std::vector<int> imageFilesToTry(file::FileContainer& source, const std::wstring& stem, int found);

} // namespace resource

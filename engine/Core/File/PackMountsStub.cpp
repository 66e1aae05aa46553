// Temporary: replaced by the real mount-list code.
#include "Core/File/PackMounts.h"

namespace file {

CVResultEnum packFromMountList(const std::wstring&) { return CV_FAIL; }

} // namespace file

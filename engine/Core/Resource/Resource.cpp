/*
 * Load and UnLoad flip the loaded flag only after the type's own step succeeds. A repeated call
 * logs and returns CV_OK without running the step again.
 */
#include "Core/Resource/Resource.h"

#include "Core/App/Log.h"

namespace resource {

Resource::~Resource() = default;

CVResultEnum Resource::Load()
{
    if (mLoaded)
    {
        CV_LOG_ERROR(L"Trying to Load already loaded resource '%s'.\n", mName);
        return CV_OK;
    }
    CV_RETURN_IF_FAILED(onLoad());
    mLoaded = 1;
    return CV_OK;
}

CVResultEnum Resource::UnLoad()
{
    if (!mLoaded)
    {
        CV_LOG_ERROR(L"Trying to UnLoad already unloaded resource '%s'.\n", mName);
        return CV_OK;
    }
    CV_RETURN_IF_FAILED(onUnload());
    mLoaded = 0;
    return CV_OK;
}

} // namespace resource

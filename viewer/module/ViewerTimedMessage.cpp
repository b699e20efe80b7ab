/*
 * Reads the display time from the viewer's options and shows a message for that long; the
 * one-argument form passes the time it reads to the two-argument form, which checks it and
 * converts it to milliseconds.
 */
#include "viewer/module/ViewerTimedMessage.h"

#include "Ylvane/XTimeMsg.h"
#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"

float GetTimedMessageSeconds()
{
    constexpr UINT kMessageDisplayDuration = 12038;
    float seconds = 1.0f;
    auto* properties = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    if (CVProperties* options = properties != nullptr ? properties->GetProperties(L"OPTION") : nullptr)
        options->GetProperty(kMessageDisplayDuration, &seconds, nullptr);
    return seconds;
}

int ShowViewerTimedMessage(const CString& text)
{
    return ShowViewerTimedMessage(text, GetTimedMessageSeconds());
}

int ShowViewerTimedMessage(const CString& text, float seconds)
{
    // Written as a negation so that a NaN is refused along with zero and negative times.
    if (!(seconds > 0.0f))
        return 0;
    // Whole milliseconds, any fraction cut off: 2.5 seconds become 2500.
    CXTimeMsg::ShowMessage(text, static_cast<UINT>(seconds * 1000.0f), CXTimeMsg::TMSG_DEFAULT, nullptr);
    return 1;
}

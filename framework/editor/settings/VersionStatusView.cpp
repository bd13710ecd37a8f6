/*
 * Turns a version check's report into plain display values, starting from the defaults in the
 * struct and overriding only what a status needs.
 */
#include "VersionStatusView.h"

VersionStatusView VersionStatusView::forReport (const OrvaneVersionChecker::Report& report)
{
    VersionStatusView view;
    view.known = true;
    switch (report.status)
    {
    case OrvaneVersionChecker::checking:
        view.text = "Checking for updates...";
        break;
    case OrvaneVersionChecker::done:
        // No update keeps the defaults: centred, dimmed text and no button.
        if (! report.updateAvailable)
        {
            view.text = "You are running the latest available version";
            break;
        }
        view.text = "Newer version (v" + report.latestVersion + ") is available for download:";
        view.centred = false;
        view.alpha = 1.0f;
        view.buttonVisible = true;
        view.buttonText = "UPDATE";
        break;
    case OrvaneVersionChecker::failed:
        view.text = "Could not obtain latest version info!";
        view.centred = false;
        view.alpha = 1.0f;
        view.buttonVisible = true;
        view.buttonText = "RETRY";
        view.buttonTooltip = report.message;
        break;
    // Takes back the known flag set before the switch, so a caller can tell an unhandled status
    // from an empty text.
    default:
        view.known = false;
        break;
    }
    return view;
}

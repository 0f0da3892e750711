#pragma once
// What the preferences dialog needs of the update check: the automatic-check choice, a check started
// at once, and stopping that check when the dialog closes.

class IUpdateCheckControl
{
public:
    virtual ~IUpdateCheckControl() = default;

    virtual bool isAutoCheck() const = 0;
    virtual void setAutoCheck(bool autoCheck) = 0;
    // "Check now".
    virtual void onForceCheckForUpdate() = 0;
    // Ends a check still running.
    virtual void onCancelCheckForUpdate() = 0;
};

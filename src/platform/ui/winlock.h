#pragma once
// Locking of the other windows around a long operation. The top window provides the locking
// operations and installs itself; windows lock through WindowLockGuard, which unlocks on every
// way out of the operation, a failure or an exception included.
#include <QString>

class TWindowLocking {
public:
    virtual ~TWindowLocking() = default;

    // The installed provider, or null (no top window: nothing to lock).
    static TWindowLocking* instance();
    static void install(TWindowLocking* provider);

    // enflg false: every child whose caption is not frmcap, the top menus and the video timer
    // are disabled; true: everything is enabled again.
    virtual void swc_enable(const QString& frmcap, bool enflg) = 0;
    // As swc_enable, locking every child whose window number is not fid.
    virtual void swc_enable_tag(int fid, bool enflg) = 0;
    // The top menus and the top window's Close command enabled or disabled.
    virtual void swt_formCloseButton(bool enbflg) = 0;
};

// For its life: the top window's Close command is disabled and every other window is locked.
// Its end enables the Close command and unlocks everything.
class WindowLockGuard {
public:
    // Keeps the children captioned ownCaption enabled.
    explicit WindowLockGuard(const QString& ownCaption);
    // Keeps the child numbered ownTag enabled.
    explicit WindowLockGuard(int ownTag);
    // The same, with the other windows locked before the top window's Close command.
    enum TagFirst { tagFirst };
    WindowLockGuard(int ownTag, TagFirst);
    ~WindowLockGuard();
    WindowLockGuard(const WindowLockGuard&) = delete;
    WindowLockGuard& operator=(const WindowLockGuard&) = delete;
};

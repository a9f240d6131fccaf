#ifndef TBNFOLDERPERMISSIONS_H
#define TBNFOLDERPERMISSIONS_H

#include <QFile>
#include <QProcess>
#include <QString>

#include <cstring>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace TbnTest {

// For the life of the object the calling thread is held to the permissions of files and
// folders even when it runs as root: the capabilities that pass over them are taken out of
// its effective set (they stay permitted, and come back at the end). A folder without write
// permission then stops root from making a file in it, as it stops any user. Only the
// calling thread is held; the program writes its documents on that thread.
class FolderPermissionsHold
{
public:
    FolderPermissionsHold()
    {
        if (geteuid() != 0) {
            held = true; // permissions already hold
            return;
        }
        if (syscall(SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, saved, sizeof reduced);
        const quint32 passing = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        reduced[0].effective &= ~passing;
        held = changed = syscall(SYS_capset, &header, reduced) == 0;
    }
    ~FolderPermissionsHold()
    {
        if (changed)
            syscall(SYS_capset, &header, saved);
    }
    FolderPermissionsHold(const FolderPermissionsHold &) = delete;
    FolderPermissionsHold &operator=(const FolderPermissionsHold &) = delete;

    // Whether a folder without write permission now refuses new files to this thread.
    bool holds() const { return held; }

    // Whether a new file can be made in folder (a probe made and removed again).
    static bool canMakeFileIn(const QString &folder)
    {
        QFile probe(folder + QStringLiteral("/.probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.remove();
        return true;
    }

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2] = {};
    bool held = false;
    bool changed = false;
};

// A process whose program is held to the permissions of files and folders even when it
// runs as root: the capabilities that pass over them are taken out of the child's bounding
// set before the program starts, so it never gains them (other users never have them).
class PermissionsHeldProcess : public QProcess
{
public:
    // Whether the programs started are held: this process is not root, or may take
    // capabilities out of a child's bounding set.
    static bool canHold()
    {
        if (geteuid() != 0)
            return true;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        return syscall(SYS_capget, &header, data) == 0 && (data[0].effective & (1u << CAP_SETPCAP));
    }

protected:
    void setupChildProcess() override
    {
        for (int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
            prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
    }
};

} // namespace TbnTest

#endif

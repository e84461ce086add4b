#include "readonlyfolder.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The capabilities that let root write where the permissions forbid it.
constexpr unsigned kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

bool setEffectiveOverrides(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (unsigned cap : kOverrides) {
        const unsigned bit = 1u << (cap % 32);
        if (on)
            data[cap / 32].effective |= data[cap / 32].permitted & bit;
        else
            data[cap / 32].effective &= ~bit;
    }
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& path)
    : m_path(path), m_permissions(QFile::permissions(path)) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    if (geteuid() == 0) m_capabilitiesLowered = setEffectiveOverrides(false);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (m_capabilitiesLowered) setEffectiveOverrides(true);
    QFile::setPermissions(m_path, m_permissions);
}

bool ReadOnlyFolder::isReadOnly() const {
    QTemporaryFile probe(m_path + QStringLiteral("/probe-XXXXXX"));
    return !probe.open();
}

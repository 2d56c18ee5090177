#pragma once

#include <QFile>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace orvixtest {

// Makes a file one that cannot be written for as long as the scope lives: immutable where the
// system lets us set that (root), else read-only (which root would write anyway). Afterwards it
// is as it was.
class UnwritableFile
{
public:
    explicit UnwritableFile(const QString &path)
        : m_path(path)
    {
        if (setImmutable(true)) {
            m_immutable = true;
            m_made = true;
        } else if (getuid() != 0) {
            m_made = QFile::setPermissions(path, QFile::ReadOwner);
        }
    }
    ~UnwritableFile()
    {
        if (m_immutable)
            setImmutable(false);
        else if (m_made)
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    UnwritableFile(const UnwritableFile &) = delete;
    UnwritableFile &operator=(const UnwritableFile &) = delete;

    // False where neither can be made (root on a file system without the immutable flag).
    bool made() const { return m_made; }

private:
    bool setImmutable(bool on) const
    {
        const int file = open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        if (file < 0)
            return false;
        int flags = 0;
        bool done = ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
        close(file);
        return done;
    }

    QString m_path;
    bool m_immutable = false;
    bool m_made = false;
};

} // namespace orvixtest

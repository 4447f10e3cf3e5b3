#include "export/export_file.h"

#include "export/export_job.h"
#include "platform/filereason.h"
#include "platform/savefile.h"
#include "platform/sysreason.h"

#include <cerrno>

#include <unistd.h>

ExportFile::ExportFile(const QString& path) : m_file(path)
{
    // Unbuffered: a buffered device can report a short write at commit as success and leave a
    // cut file behind; unbuffered, write() gives the count that really went out.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail();
}

void ExportFile::write(const QByteArray& bytes)
{
    if (!writeWhole(m_file, bytes))
        fail();
}

void ExportFile::commit()
{
    // QSaveFile's commit renames even when its sync fails: a device that refuses the data only
    // there (a full thin disk, a quota) would put a file of zeros in place of the older one.
    if (::fdatasync(m_file.handle()) != 0)
        fail(sysReason(errno));
    if (!m_file.commit())
        fail();
}

void ExportFile::fail()
{
    fail(fileReason(m_file));
}

void ExportFile::fail(const QString& reason)
{
    m_file.cancelWriting();
    throw ExportError(reason);
}

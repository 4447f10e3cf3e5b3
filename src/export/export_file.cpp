#include "export/export_file.h"

#include "export/export_job.h"
#include "platform/filereason.h"
#include "platform/foldersync.h"
#include "platform/savefile.h"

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
    if (const QString why = commitSynced(m_file); !why.isEmpty())
        fail(why);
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

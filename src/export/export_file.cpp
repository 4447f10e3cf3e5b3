#include "export/export_file.h"

#include "export/export_job.h"

ExportFile::ExportFile(const QString& path) : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly))
        fail();
}

void ExportFile::write(const QByteArray& bytes)
{
    if (m_file.write(bytes) != bytes.size())
        fail();
}

void ExportFile::commit()
{
    if (!m_file.commit())
        fail();
}

void ExportFile::fail()
{
    const QString error = m_file.errorString();
    m_file.cancelWriting();
    throw ExportError(error);
}

#include "platform/ui/filechoice.h"

#include <QFileDialog>

namespace {
FileChoiceInterceptor* gChoiceInterceptor = nullptr;
} // namespace

QString chooseFile(QWidget* parent, const FileChoice& choice)
{
    if (gChoiceInterceptor) {
        gChoiceInterceptor->m_shown.append(choice);
        return gChoiceInterceptor->m_answer;
    }
    // Native or Qt-drawn as Qt::AA_DontUseNativeDialogs says.
    QFileDialog dialog(parent, choice.title, choice.directory);
    if (choice.kind == FileChoice::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        if (choice.kind == FileChoice::SaveFile) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setDefaultSuffix(choice.defaultSuffix);
        } else {
            dialog.setFileMode(QFileDialog::ExistingFile);
            dialog.setOption(QFileDialog::ReadOnly);
        }
        if (!choice.filter.isEmpty())
            dialog.setNameFilter(choice.filter);
        if (!choice.selectFile.isEmpty())
            dialog.selectFile(choice.selectFile);
    }
    if (choice.topLeft != QPoint(-1, -1))
        dialog.move(choice.topLeft);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

FileChoiceInterceptor::FileChoiceInterceptor(const QString& answer) : m_answer(answer), m_outer(gChoiceInterceptor)
{
    gChoiceInterceptor = this;
}

FileChoiceInterceptor::~FileChoiceInterceptor()
{
    gChoiceInterceptor = m_outer;
}

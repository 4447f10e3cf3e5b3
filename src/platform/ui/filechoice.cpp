#include "platform/ui/filechoice.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

namespace {
FileChoiceInterceptor* gChoiceInterceptor = nullptr;

// The Qt-drawn dialog gives its size, type and date columns fixed widths that cut their texts
// ("711…tes"). Each folder it lists sizes them to their texts, and the dialog widens, up to the
// screen's width, until the name column keeps its width and holds its names beside them.
void fitColumnsToTexts(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!view || !model)
        return; // a native dialog
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [&dialog, view] {
        QHeaderView* header = view->header();
        const QAbstractItemView* hints = view; // the tree view hides its column hint
        int need = qMax(header->sectionSize(0), hints->sizeHintForColumn(0));
        header->resizeSection(0, need);
        for (int c = 1; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            view->resizeColumnToContents(c);
            need += header->sectionSize(c);
        }
        const int more = need - view->viewport()->width();
        if (more <= 0)
            return;
        int width = dialog.width() + more;
        if (const QScreen* screen = dialog.screen())
            width = qMin(width, screen->availableGeometry().width());
        if (width > dialog.width())
            dialog.resize(width, dialog.height());
    });
}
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
    fitColumnsToTexts(dialog);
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

#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

QString TitleOrProgram(const std::string& title) { return Text(title.empty() ? kProgramTitle : title); }

// "*.wav;*.ogg" -> "Wave (*.wav *.ogg)", the form QFileDialog reads.
QString NameFilter(const std::pair<std::string, std::string>& entry)
{
    return Text(entry.first) + " (" + Text(entry.second).split(';', Qt::SkipEmptyParts).join(' ') + ")";
}

// The extension of a filter's first pattern ("*.snv" -> "snv"); empty for "*.*" or "*".
QString SuffixOf(const std::pair<std::string, std::string>& entry)
{
    const QString first = Text(entry.second).split(';').value(0).trimmed();
    const int dot = first.lastIndexOf('.');
    const QString suffix = dot < 0 ? QString() : first.mid(dot + 1);
    return suffix.contains('*') || suffix.contains('?') ? QString() : suffix;
}

// Qt's save dialog takes a name in a folder that does not exist; this one refuses it, as the open
// dialog refuses a file that does not exist.
class FileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && !files.isEmpty()) {
            const QFileInfo chosen(files.first());
            if (!chosen.isDir() && !chosen.absoluteDir().exists()) {
                QMessageBox::warning(this, windowTitle(),
                                     QString::fromUtf8("%1\nフォルダが見つかりません。\nフォルダ名を確かめてください。")
                                         .arg(QDir::toNativeSeparators(chosen.absolutePath())));
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

MsgResult QtDialogs::MessageBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(TitleOrProgram(title));
    box.setText(Text(text).replace("\r\n", "\n"));
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    switch (buttons) {
    case MsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return MsgResult::OK;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Cancel;
    }
}

std::string QtDialogs::InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(TitleOrProgram(title));
    box.setLabelText(Text(prompt).replace("\r\n", "\n"));
    box.setTextValue(Text(defaultText));
    return box.exec() == QDialog::Accepted ? box.textValue().toStdString() : std::string();
}

std::string QtDialogs::AskFile(const FileDialogRequest& request)
{
    FileDialog dialog(QApplication::activeWindow(), Text(request.title), Text(request.initialDir));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList filters;
    for (const auto& entry : request.filters)
        filters << NameFilter(entry);
    dialog.setNameFilters(filters);
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) {
        // A name typed without an extension takes the one of the entry selected at that moment.
        auto suffixFor = [&request, filters](const QString& nameFilter) {
            const auto at = filters.indexOf(nameFilter);
            return at < 0 ? QString() : SuffixOf(request.filters[static_cast<size_t>(at)]);
        };
        if (!filters.isEmpty())
            dialog.setDefaultSuffix(suffixFor(filters.first()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, suffixFor](const QString& f) { dialog.setDefaultSuffix(suffixFor(f)); });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace platform

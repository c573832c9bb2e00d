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
// dialog refuses a file that does not exist. A name typed without an extension takes the one of the
// entry selected when the dialog is accepted.
class FileDialog final : public QFileDialog {
public:
    struct Entry {
        QString description, nameFilter, suffix;
    };
    FileDialog(const QString& title, const QString& folder, std::vector<Entry> entries)
        : QFileDialog(QApplication::activeWindow(), title, folder), entries_(std::move(entries))
    {
        QStringList filters;
        for (const Entry& entry : entries_)
            filters << entry.nameFilter;
        setNameFilters(filters);
    }

protected:
    void accept() override
    {
        if (acceptMode() == AcceptSave) {
            // With the details hidden, the selected filter may come back as its description alone.
            const QString selected = selectedNameFilter();
            setDefaultSuffix({});
            for (const Entry& entry : entries_)
                if (selected == entry.nameFilter || selected == entry.description.simplified())
                    setDefaultSuffix(entry.suffix);
            const QStringList files = selectedFiles();
            const QFileInfo chosen(files.value(0));
            if (!files.isEmpty() && !chosen.isDir() && !chosen.absoluteDir().exists()) {
                QMessageBox::warning(this, windowTitle(),
                                     QString::fromUtf8("%1\nフォルダが見つかりません。\nフォルダ名を確かめてください。")
                                         .arg(QDir::toNativeSeparators(chosen.absolutePath())));
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    std::vector<Entry> entries_;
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
    std::vector<FileDialog::Entry> entries;
    for (const auto& entry : request.filters)
        entries.push_back({Text(entry.first), NameFilter(entry), SuffixOf(entry)});
    FileDialog dialog(Text(request.title), Text(request.initialDir), std::move(entries));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The descriptions name their patterns themselves ("Wave (*.wav)"): show them as they are.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace platform

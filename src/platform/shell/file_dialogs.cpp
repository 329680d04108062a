#include "platform/shell/file_dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace file_dialogs {

namespace {

constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;

// The file model writes its dates with the machine's locale ("15 Dec 2023"); the proxy writes
// them with the program's.
class LocalDates : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == DateColumn)
            if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel()))
                return QLocale().toString(
                    files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

// The toolkit sizes the list's columns for short English texts: a size ("159 bytes"), a file's
// kind ("documento de texto sencillo") or a caption ("Última modificación") in the program's
// language comes out cut. Each column is widened to what it shows, and the dialog, when it opens,
// to the columns and the places beside them.
class ReadableColumns : public QObject
{
public:
    explicit ReadableColumns(QFileDialog &dialog)
        : QObject(&dialog)
        , m_dialog(dialog)
        , m_list(dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
        , m_places(dialog.findChild<QListView *>(QStringLiteral("sidebar")))
    {
        dialog.installEventFilter(this);
        // The folder's entries come in batches, and their kinds after them.
        if (m_list && m_list->model()) {
            connect(
                m_list->model(), &QAbstractItemModel::rowsInserted, this, &ReadableColumns::refit);
            connect(
                m_list->model(), &QAbstractItemModel::dataChanged, this, &ReadableColumns::refit);
        }
        if (auto *files = dialog.findChild<QFileSystemModel *>())
            connect(files, &QFileSystemModel::directoryLoaded, this, &ReadableColumns::refit);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_dialog && event->type() == QEvent::Show && !m_shown) {
            m_shown = true;
            fitPlaces();
            fitColumns();
            widenDialog(true);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Once the entries that came together are in: the columns fit them, and the first folder
    // listed may open the dialog wider; later ones scroll sideways.
    void refit()
    {
        if (m_refitting)
            return;
        m_refitting = true;
        QTimer::singleShot(0, this, [this] {
            m_refitting = false;
            fitColumns();
            if (m_widenOnLoad && m_dialog.isVisible() && m_list
                && m_list->model()->rowCount(m_list->rootIndex()) > 0) {
                widenDialog(false);
                m_widenOnLoad = false;
            }
        });
    }

    int usualWidth(int column) const
    {
        const QFontMetrics fm = m_list->fontMetrics();
        const int margin = 2 * m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
        switch (column) {
        case SizeColumn: {
            const QLocale locale;
            int widest = 0;
            for (qint64 bytes : { qint64(999), qint64(1024) * 1024 - 1, qint64(999) << 20 })
                widest = std::max(widest, fm.horizontalAdvance(locale.formattedDataSize(bytes)));
            return widest + margin;
        }
        case DateColumn:
            return fm.horizontalAdvance(QLocale().toString(
                       QDateTime(QDate(2000, 12, 28), QTime(23, 59)), QLocale::ShortFormat))
                + margin;
        default:
            return 0;
        }
    }

    void fitColumns()
    {
        if (!m_list)
            return;
        QHeaderView *header = m_list->header();
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            // As wide as its caption and its values, never narrower than it was.
            const int was = header->sectionSize(c);
            m_list->resizeColumnToContents(c);
            const int wanted = std::max({ was, header->sectionSize(c), usualWidth(c) });
            if (header->sectionSize(c) != wanted)
                header->resizeSection(c, wanted);
        }
    }

    // The places beside the list show their names whole.
    void fitPlaces()
    {
        auto *splitter = m_dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
        if (!m_places || !splitter || splitter->count() < 2)
            return;
        QList<int> sizes = splitter->sizes();
        const int wanted = m_places->sizeHintForColumn(0) + 2 * m_places->frameWidth()
            + m_places->verticalScrollBar()->sizeHint().width();
        if (sizes[0] < wanted) {
            sizes[0] = wanted;
            splitter->setSizes(sizes);
        }
    }

    // As wide as the places and every column need, within the screen. While it opens the dialog
    // is centred after this; once open it grows on both sides, staying where it stood.
    void widenDialog(bool opening)
    {
        if (!m_list || !m_dialog.isVisible())
            return;
        // Room for the scroll bar of a long list too.
        const QScrollBar *down = m_list->verticalScrollBar();
        const int missing = m_list->header()->length()
            + (down->isVisible() ? 0 : down->sizeHint().width()) - m_list->viewport()->width();
        if (missing <= 0)
            return;
        int width = m_dialog.width() + missing;
        if (QScreen *screen = m_dialog.screen())
            width = std::min(width, screen->availableGeometry().width());
        const int grown = std::max(width, m_dialog.width()) - m_dialog.width();
        if (opening)
            m_dialog.resize(m_dialog.width() + grown, m_dialog.height());
        else
            m_dialog.setGeometry(m_dialog.x() - grown / 2, m_dialog.y(), m_dialog.width() + grown,
                m_dialog.height());
    }

    QFileDialog &m_dialog;
    QTreeView *m_list;
    QListView *m_places;
    bool m_shown = false;
    bool m_widenOnLoad = true;
    bool m_refitting = false;
};

} // namespace

void useProgramLook(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new LocalDates(&dialog));
    new ReadableColumns(dialog);
}

QString documentsFolder(const QString &documents, const QString &home)
{
    return !documents.isEmpty() && QDir(documents).exists() ? documents : home;
}

QString documentsFolder()
{
    return documentsFolder(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath());
}

} // namespace file_dialogs

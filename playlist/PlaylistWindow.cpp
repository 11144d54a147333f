#include "playlist/PlaylistWindow.h"

#include "app/ErrorReport.h"
#include "app/Player.h"
#include "app/Settings.h"
#include "app/WindowCommands.h"
#include "playback/PlaybackControl.h"
#include "platform/ScreenPlaces.h"
#include "platform/UserDialogs.h"
#include "playlist/ListCommands.h"
#include "playlist/NameListModel.h"
#include "playlist/PlaylistCommands.h"
#include "playlist/TrackImport.h"
#include "playlist/Tracks.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {
QColor FromColorRef(ColorRef c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

ColorRef ToColorRef(const QColor &c)
{
    return ColorRef(c.red()) | ColorRef(c.green()) << 8 | ColorRef(c.blue()) << 16;
}

// The local files and folders of a drop, as the bytes of their names, in the
// order the drop lists them.
QList<QByteArray> DroppedPaths(const QMimeData *data)
{
    QList<QByteArray> paths;
    if (!data) return paths;
    for (const QUrl &url : data->urls()) {
        // Files of this machine only, named from the root.
        if (!url.isLocalFile() || (!url.host().isEmpty() && url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) ||
            !url.path().startsWith(QLatin1Char('/')))
            continue;
        // The encoded form keeps names that are not valid UTF-8 byte for byte.
        paths.append(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    }
    return paths;
}

// Every row as high as a line that mixes scripts: the view takes one row's
// height for all (uniform sizes, for long lists), and a name whose letters
// come from a taller fallback font (Japanese, say) would lose the bottoms
// of its letters to the row below.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (!measured_ || lineFont_ != option.font) {
            measured_ = true;
            lineFont_ = option.font;
            QTextLayout layout(QStringLiteral("Ág_jy \u00c5\u65e5\u672c\u8a9e \u0939\u093f \u0e01\u0e34 \u05e9"),
                               option.font);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            layout.endLayout();
            extra_ = std::max(0, int(std::ceil(line.height())) - QFontMetrics(option.font).height());
        }
        size.rheight() += extra_;
        return size;
    }

private:
    mutable bool measured_ = false;
    mutable QFont lineFont_;
    mutable int extra_ = 0;
};
}  // namespace

PlaylistWindow::PlaylistWindow(Player &player)
    : QWidget(nullptr, Qt::Window), player_(player), State(player.State)
{
    setWindowTitle(QStringLiteral("playlist"));
    setGeometry(226, 524, 234, 167);

    nameModel = new NameListModel(State.Tracks, this);
    trackList = new QListView(this);
    trackList->setModel(nameModel);
    trackList->setFrameShape(QFrame::NoFrame);
    trackList->setUniformItemSizes(true);
    trackList->setItemDelegate(new RowDelegate(trackList));
    trackList->setSelectionMode(QAbstractItemView::SingleSelection);
    trackList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    trackList->setContextMenuPolicy(Qt::CustomContextMenu);
    trackList->installEventFilter(this);

    contextMenu = new QMenu(this);
    addTracksAction = contextMenu->addAction(QStringLiteral("add tracks"));
    deleteTrackAction = contextMenu->addAction(QStringLiteral("del treck"));
    savePlaylistAction = contextMenu->addAction(QStringLiteral("save playlist"));
    loadPlaylistAction = contextMenu->addAction(QStringLiteral("load playlist"));
    sortAction = contextMenu->addAction(QStringLiteral("playlist sorted"));
    mixAction = contextMenu->addAction(QStringLiteral("playlist mix"));
    clearAction = contextMenu->addAction(QStringLiteral("clear playlist"));
    mainWindowAction = contextMenu->addAction(QStringLiteral("velmot"));
    mainWindowAction->setCheckable(true);
    mainWindowAction->setChecked(true);
    optionsMenu = contextMenu->addMenu(QStringLiteral("playlist options"));
    textColorAction = optionsMenu->addAction(QStringLiteral("text color"));
    backgroundColorAction = optionsMenu->addAction(QStringLiteral("playlist color"));
    connect(trackList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { contextMenu->popup(trackList->viewport()->mapToGlobal(at)); });
    ConnectCommands();

    setAcceptDrops(true);
    ApplyColors();
    // Placed before it is shown: a window manager places a shown window by
    // its own rules, and a later move lands off by its frame.
    resize(State.PlaylistWidth, State.PlaylistHeight);
    move(VisiblePlace(QPoint(State.PlaylistLeft, State.PlaylistTop),
                      QSize(State.PlaylistWidth, State.PlaylistHeight + 24)));
    if (State.PlaylistVisibleSetting == 0) setVisible(false);
    else if (State.PlaylistVisibleSetting == 1) setVisible(true);

    if (State.PlaylistState == "WSMINIMIZED") setWindowState(Qt::WindowMinimized);
    else if (State.PlaylistState == "WSMAXIMIZED") setWindowState(Qt::WindowMaximized);
    else if (State.PlaylistState == "WSNORMAL") setWindowState(Qt::WindowNoState);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(trackList);
}

PlaylistWindow::~PlaylistWindow() = default;

void PlaylistWindow::ConnectCommands()
{
    // An error a command throws is shown in the error box, as for every handler.
    const auto run = [this](QAction *action, std::function<void()> command, QKeySequence key = {}) {
        if (!key.isEmpty()) {
            action->setShortcut(key);
            // Through the window, the shortcuts work whether the menu is open or not.
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        }
        connect(action, &QAction::triggered, this, [command] { Guarded(command); });
    };
    Player &p = player_;
    run(addTracksAction, [&p] { AddTracksDialog(p); }, QKeySequence(Qt::Key_Insert));
    run(deleteTrackAction, [&p] { DeleteSelectedTrack(p); }, QKeySequence(Qt::Key_Delete));
    run(savePlaylistAction, [&p] { SavePlaylistDialog(p); }, QKeySequence(Qt::SHIFT | Qt::Key_F2));
    run(loadPlaylistAction, [&p] { LoadPlaylistDialog(p); }, QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    run(sortAction, [&p] { SortPlaylist(p); }, QKeySequence(Qt::Key_F5));
    run(mixAction, [&p] { MixPlaylist(p); }, QKeySequence(Qt::Key_F6));
    run(clearAction, [&p] { ClearPlaylist(p); }, QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    run(mainWindowAction, [this] { MainWindowItemClicked(); });
    run(textColorAction, [this] { ChooseTextColor(); });
    run(backgroundColorAction, [this] { ChooseBackgroundColor(); });
    // The menu names the Ctrl key beside the main window's item. Pressed, the
    // key carries its own modifier and so matches no shortcut; the list's key
    // handler acts on it.
    mainWindowAction->setShortcut(QKeySequence(Qt::Key_Control));
    mainWindowAction->setShortcutContext(Qt::WidgetShortcut);
    connect(contextMenu, &QMenu::aboutToShow, this, &PlaylistWindow::MenuAboutToShow);

    connect(trackList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (selectingDepth_ == 0) Guarded([&] { SelectionChangedByUser(); });
    });
    connect(trackList, &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([&] { PlayClickedTrack(player_); }); });
}

void PlaylistWindow::ApplyColors()
{
    QPalette p = trackList->palette();
    p.setColor(QPalette::Base, FromColorRef(State.PlaylistColor));
    p.setColor(QPalette::Text, FromColorRef(State.PlaylistTextColor));
    trackList->setPalette(p);
}

void PlaylistWindow::SetCaptions(const InterfaceTexts &texts)
{
    addTracksAction->setText(texts[Text::AddTracksItem]);
    deleteTrackAction->setText(texts[Text::DeleteTrackItem]);
    savePlaylistAction->setText(texts[Text::SavePlaylist]);
    loadPlaylistAction->setText(texts[Text::LoadPlaylistItem]);
    sortAction->setText(texts[Text::SortItem]);
    mixAction->setText(texts[Text::MixItem]);
    clearAction->setText(texts[Text::ClearItem]);
    mainWindowAction->setText(QStringLiteral("velmot"));
    optionsMenu->setTitle(texts[Text::OptionsMenu]);
    textColorAction->setText(texts[Text::TextColorItem]);
    backgroundColorAction->setText(texts[Text::BackgroundColorItem]);
    setWindowTitle(texts[Text::PlaylistCaption]);
}

QByteArray PlaylistWindow::StateName() const
{
    if (windowState() & Qt::WindowMinimized) return "WSMINIMIZED";
    if (windowState() & Qt::WindowMaximized) return "WSMAXIMIZED";
    return "WSNORMAL";
}

// ---- The list as the operations see it

void PlaylistWindow::ResetRows(const std::function<void()> &replace)
{
    SelectingByCommand quiet(*this);
    nameModel->BeginReset();
    replace();
    nameModel->EndReset();
}

void PlaylistWindow::RemoveRow(int row, const std::function<void()> &remove)
{
    SelectingByCommand quiet(*this);
    nameModel->BeginRemove(row);
    remove();
    nameModel->EndRemove();
}

void PlaylistWindow::AppendRows()
{
    nameModel->Publish();
}

void PlaylistWindow::ShowSelection()
{
    SelectingByCommand quiet(*this);
    nameModel->Publish();
    QItemSelectionModel *selection = trackList->selectionModel();
    if (State.SelectedTrack >= 0) {
        const QModelIndex index = nameModel->index(State.SelectedTrack);
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        trackList->scrollTo(index);
    } else {
        selection->clear();
    }
}

int PlaylistWindow::SelectedListRow() const
{
    const QModelIndexList selected = trackList->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

int PlaylistWindow::ListedRows() const
{
    return nameModel->rowCount();
}

// ---- Mouse, keys and menu

void PlaylistWindow::SelectionChangedByUser()
{
    const int selected = SelectedListRow();
    // A list box keeps its selection against the user; so does this one.
    if (selected < 0) {
        SelectCurrentTrack(player_);
        return;
    }
    State.CurrentIndex = selected;
    State.SelectedTrack = State.CurrentIndex;
}

void PlaylistWindow::ListKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Control:
        ToggleMainWindow(player_);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PlaySelectedTrack(player_);
        break;
    default:
        VolumeKey(player_, key);
        break;
    }
}

bool PlaylistWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == trackList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        Guarded([&] { ListKeyDown(key); });
        // The list's own keys (arrows, paging, first letters) still move the selection.
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    return QWidget::eventFilter(watched, event);
}

void PlaylistWindow::MainWindowItemClicked()
{
    ToggleMainWindow(player_);
    mainWindowAction->setChecked(player_.MainWindowShown());
}

void PlaylistWindow::MenuAboutToShow()
{
    mainWindowAction->setChecked(player_.MainWindowShown());
}

void PlaylistWindow::ChooseTextColor()
{
    const std::optional<QColor> chosen = player_.Dialogs.ChooseColor();
    if (!chosen) return;
    State.PlaylistTextColor = ToColorRef(*chosen);
    ApplyColors();
}

void PlaylistWindow::ChooseBackgroundColor()
{
    const std::optional<QColor> chosen = player_.Dialogs.ChooseColor();
    if (!chosen) return;
    State.PlaylistColor = ToColorRef(*chosen);
    ApplyColors();
    // The whole list, not only the rows that change, in the new colour at once.
    trackList->viewport()->repaint();
}

namespace {
// velmot only reads what is dropped: a copy or a link, never a move, after
// which a drag source may delete the files. False when neither is offered.
bool TakeWithoutMoving(QDropEvent *event)
{
    for (Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (event->possibleActions() & action) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    }
    event->ignore();
    return false;
}
}  // namespace

void PlaylistWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (DroppedPaths(event->mimeData()).isEmpty()) return;
    TakeWithoutMoving(event);
}

void PlaylistWindow::dragMoveEvent(QDragMoveEvent *event)
{
    TakeWithoutMoving(event);
}

void PlaylistWindow::dropEvent(QDropEvent *event)
{
    // The drop is finished with the sender before the import starts: a scan
    // may take long, and the file manager should not wait for it.
    if (!TakeWithoutMoving(event)) return;
    const QList<QByteArray> paths = DroppedPaths(event->mimeData());
    QMetaObject::invokeMethod(
        this, [this, paths] { Guarded([&] { ImportDrop(player_, paths); }); }, Qt::QueuedConnection);
}

void PlaylistWindow::closeEvent(QCloseEvent *event)
{
    // Closing the last visible window ends the player; otherwise only hide.
    if (!player_.MainWindowShown()) player_.CloseProgram();
    event->ignore();
    hide();
}

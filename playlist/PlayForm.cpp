/*
 * Runs the playlist window: ListBox1 holds the tracks, NameModel presents them to the view
 * ListBox2, and menu, key, mouse and drop events become changes of the list or of playback.
 * State.CurrentIndex ties these together: a selection by the user writes it, and SelectIndex
 * carries it back to the view. To play a track, TakeCurrentFile copies its path to
 * State.CurrentFile before PlayCurrent is called. The constructor only builds the widgets;
 * FormCreate applies the settings and loads the tracks, and needs player_ to be set by then.
 */
#include "playlist/PlayForm.h"

#include "app/ErrorReport.h"
#include "app/Errors.h"
#include "app/Player.h"
#include "app/PlayerState.h"
#include "app/Settings.h"
#include "mainwindow/MainForm.h"
#include "playback/PlaybackControl.h"
#include "platform/UserDialogs.h"
#include "playlist/PathNames.h"
#include "playlist/PlaylistFile.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Red sits in the lowest byte, the reverse of the usual RRGGBB: 0x0000FF is pure red and 0xFF0000
// pure blue. ToColorRef must keep the same byte order, or a chosen colour would come back changed.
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
    // Without mime data, or with nothing but remote links, the list stays empty, which
    // dragEnterEvent takes as a reason not to accept the drag.
    QList<QByteArray> paths;
    if (!data) return paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile()) continue;
        // The encoded form keeps names that are not valid UTF-8 byte for byte.
        paths.append(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    }
    return paths;
}
}  // namespace

TplayForm::TplayForm(PlayerState &state, TmainForm &mainForm)
    : QWidget(nullptr, Qt::Window), State(state), mainForm_(mainForm)
{
    setWindowTitle(QStringLiteral("playlist"));
    setGeometry(226, 524, 234, 167);

    NameModel = new NameListModel(ListBox1, this);
    ListBox2 = new QListView(this);
    // The model must be set before ConnectCommands runs, because setModel gives the view a new
    // selection model and the connection to selectionChanged is made on that object.
    ListBox2->setModel(NameModel);
    ListBox2->setFrameShape(QFrame::NoFrame);
    ListBox2->setUniformItemSizes(true);
    ListBox2->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox2->setContextMenuPolicy(Qt::CustomContextMenu);
    // Key presses on the list pass through eventFilter first, which is how Ctrl, plus, minus and
    // Enter reach ListBox2KeyDown.
    ListBox2->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    s1 = PopupMenu1->addAction(QStringLiteral("add tracks"));
    deltreck1 = PopupMenu1->addAction(QStringLiteral("del treck"));
    saveplaylist1 = PopupMenu1->addAction(QStringLiteral("save playlist"));
    loadplaylist1 = PopupMenu1->addAction(QStringLiteral("load playlist"));
    playlistsorted1 = PopupMenu1->addAction(QStringLiteral("playlist sorted"));
    playlistmix1 = PopupMenu1->addAction(QStringLiteral("playlist mix"));
    clearplaylist1 = PopupMenu1->addAction(QStringLiteral("clear playlist"));
    velmot1 = PopupMenu1->addAction(QStringLiteral("velmot"));
    velmot1->setCheckable(true);
    velmot1->setChecked(true);
    playlistoptions1 = PopupMenu1->addMenu(QStringLiteral("playlist options"));
    textcolor1 = playlistoptions1->addAction(QStringLiteral("text color"));
    backgroundcolor1 = playlistoptions1->addAction(QStringLiteral("playlist color"));
    connect(ListBox2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(ListBox2->viewport()->mapToGlobal(at)); });
    ConnectCommands();
}

TplayForm::~TplayForm() = default;

void TplayForm::ConnectCommands()
{
    // An error a command throws is shown in the error box, as for every handler.
    const auto run = [this](QAction *action, void (TplayForm::*command)(), QKeySequence key = {}) {
        // Actions without a key, such as the two colours, are reached through the menu alone.
        if (!key.isEmpty()) {
            action->setShortcut(key);
            // Through the window, the shortcuts work whether the menu is open or not.
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        }
        connect(action, &QAction::triggered, this, [this, command] { Guarded([&] { (this->*command)(); }); });
    };
    run(s1, &TplayForm::AddTracksDialog, QKeySequence(Qt::Key_Insert));
    run(deltreck1, &TplayForm::DeleteSelectedTrack, QKeySequence(Qt::Key_Delete));
    run(saveplaylist1, &TplayForm::SavePlaylistDialog, QKeySequence(Qt::SHIFT | Qt::Key_F2));
    run(loadplaylist1, &TplayForm::LoadPlaylistDialog, QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    run(playlistsorted1, &TplayForm::SortPlaylist, QKeySequence(Qt::Key_F5));
    run(playlistmix1, &TplayForm::MixPlaylist, QKeySequence(Qt::Key_F6));
    run(clearplaylist1, &TplayForm::ClearPlaylist, QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    run(velmot1, &TplayForm::velmot1Click);
    run(textcolor1, &TplayForm::textcolor1Click);
    run(backgroundcolor1, &TplayForm::backgroundcolor1Click);
    // The menu names the Ctrl key beside velmot1. Pressed, the key carries its
    // own modifier and so matches no shortcut; the list's key handler acts on it.
    velmot1->setShortcut(QKeySequence(Qt::Key_Control));
    velmot1->setShortcutContext(Qt::WidgetShortcut);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TplayForm::PopupMenu1Popup);

    // While selectingDepth_ is above zero the change comes from the program, not the user.
    // Handling it would let ListBox2Click write a passing selection back into State.CurrentIndex.
    connect(ListBox2->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (selectingDepth_ == 0) Guarded([&] { ListBox2Click(); });
    });
    connect(ListBox2, &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([&] { ListBox2DblClick(); }); });
}

void TplayForm::FormCreate()
{
    setAcceptDrops(true);

    // Any value but 0 and 1 leaves the window's visibility as it is.
    const int32_t visible = ReadPlaylistVisible(State);
    if (visible == 0) setVisible(false);
    else if (visible == 1) setVisible(true);

    ApplyColors();

    resize(State.PlaylistWidth, State.PlaylistHeight);
    move(State.PlaylistLeft, State.PlaylistTop);

    // A name that is none of these three leaves the window state alone. StateName returns the same
    // three words, so both places must change together.
    if (State.PlaylistState == "WSMINIMIZED") setWindowState(Qt::WindowMinimized);
    else if (State.PlaylistState == "WSMAXIMIZED") setWindowState(Qt::WindowMaximized);
    else if (State.PlaylistState == "WSNORMAL") setWindowState(Qt::WindowNoState);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox2);

    // The order matters: LoadDefaultPlaylist replaces the whole list, so tracks from the command
    // line would be lost if they were imported before it.
    LoadDefaultPlaylist();
    ImportCommandLine(TheProgram().Arguments);
    SetCaptions(State.Texts);
}

Player &TplayForm::TheProgram() const
{
    // The assertion is compiled out of builds with QT_NO_DEBUG, so player_ has to be set before
    // any command that comes through here.
    Q_ASSERT(player_);
    return *player_;
}

void TplayForm::ApplyColors()
{
    QPalette p = ListBox2->palette();
    p.setColor(QPalette::Base, FromColorRef(State.PlaylistColor));
    p.setColor(QPalette::Text, FromColorRef(State.PlaylistTextColor));
    ListBox2->setPalette(p);
}

// The positions in texts are fixed: 16 is the window title, 9 the save command and 26 to 34 the
// rest of the menu. Reordering the array would put wrong captions on commands that still do their
// old work.
void TplayForm::SetCaptions(const std::array<QString, 35> &texts)
{
    s1->setText(texts[26]);
    deltreck1->setText(texts[27]);
    saveplaylist1->setText(texts[9]);
    loadplaylist1->setText(texts[28]);
    playlistsorted1->setText(texts[29]);
    playlistmix1->setText(texts[30]);
    clearplaylist1->setText(texts[31]);
    velmot1->setText(QStringLiteral("velmot"));
    playlistoptions1->setTitle(texts[32]);
    textcolor1->setText(texts[33]);
    backgroundcolor1->setText(texts[34]);
    setWindowTitle(texts[16]);
}

QByteArray TplayForm::StateName() const
{
    // Qt can report a window as minimized and maximized at once; minimized is tested first and
    // wins.
    if (windowState() & Qt::WindowMinimized) return "WSMINIMIZED";
    if (windowState() & Qt::WindowMaximized) return "WSMAXIMIZED";
    return "WSNORMAL";
}

void TplayForm::AddTrack(const QByteArray &path)
{
    ListBox1.Items.append(path);
    // A running scan tells the view itself, in batches.
    if (scanDepth_ == 0) NameModel->Publish();
}

void TplayForm::AppendPlaylistFile(const QByteArray &path)
{
    // The old lines go before the read, so if reading throws, ListBox3 is empty rather than
    // holding the previous file, and ListBox1 has not been touched.
    ListBox3.Items.clear();
    ListBox3.ItemIndex = -1;
    ListBox3.Items = ReadPlaylistFile(path);
    if (ListBox3.Items.isEmpty()) return;
    // All lines at once: one notice to the view instead of one per track.
    NameModel->BeginAppend(int(ListBox3.Items.size()));
    ListBox1.Items.append(ListBox3.Items);
    NameModel->EndAppend();
}

void TplayForm::AppendPlaylistFile(const QString &fileName)
{
    AppendPlaylistFile(QFile::encodeName(fileName));
}

// Makes the view show State.CurrentIndex, without changing that value. An index outside the list,
// such as 0 in an empty one, clears the selection and sets ItemIndex to -1.
void TplayForm::SelectIndex()
{
    SelectingByCommand quiet(*this);
    // A row the view has not heard of has no valid model index, so appended tracks are announced
    // before one of them is selected.
    NameModel->Publish();
    const bool inside = State.CurrentIndex >= 0 && State.CurrentIndex < ListBox1.Items.size();
    ListBox1.ItemIndex = inside ? State.CurrentIndex : -1;
    QItemSelectionModel *selection = ListBox2->selectionModel();
    if (inside) {
        const QModelIndex index = NameModel->index(State.CurrentIndex);
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        ListBox2->scrollTo(index);
    } else {
        selection->clear();
    }
}

int TplayForm::ListBox2Selection() const
{
    const QModelIndexList selected = ListBox2->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// Must follow each choice of a track that is to be played. An index outside the list throws before
// CurrentFile changes.
void TplayForm::TakeCurrentFile()
{
    if (State.CurrentIndex < 0 || State.CurrentIndex >= ListBox1.Items.size())
        throw IndexError(State.CurrentIndex);
    State.CurrentFile = ListBox1.Items[State.CurrentIndex];
}

QString TplayForm::DefaultPlaylistName() const
{
    return State.ConfigDir + QStringLiteral("playlist.velmot");
}

// Swaps the list inside a model reset, so the view keeps no rows of the old one.
// State.CurrentIndex is left to the caller, which sets it and then calls SelectIndex, as
// LoadDefaultPlaylist does.
void TplayForm::ReplaceTracks(QList<QByteArray> paths)
{
    SelectingByCommand quiet(*this);
    NameModel->BeginReset();
    ListBox1.Items = std::move(paths);
    ListBox1.ItemIndex = -1;
    NameModel->EndReset();
}

void TplayForm::LoadDefaultPlaylist()
{
    const QString name = DefaultPlaylistName();
    // The first run has no default playlist yet: that is an empty playlist.
    QList<QByteArray> items;
    if (QFileInfo::exists(name)) {
        // One that is there but cannot be read must not be replaced by
        // whatever this run's list holds.
        defaultPlaylistUnreadable_ = true;
        items = ReadPlaylistFile(name);
        // Reached only when the read did not throw. Otherwise the flag stays true and
        // SaveDefaultPlaylist refuses to write for the rest of the run.
        defaultPlaylistUnreadable_ = false;
    }
    ReplaceTracks(std::move(items));
    State.CurrentIndex = 0;
    SelectIndex();
    // CurrentIndex is 0 even for an empty list, where TakeCurrentFile would throw IndexError.
    if (!ListBox1.Items.isEmpty()) TakeCurrentFile();
}

void TplayForm::SaveDefaultPlaylist()
{
    if (defaultPlaylistUnreadable_)
        throw FileError(QStringLiteral("Cannot replace file \"%1\": it could not be read when velmot started")
                            .arg(DefaultPlaylistName()));
    WritePlaylistFile(DefaultPlaylistName(), ListBox1.Items);
}

// Copies the user's selection into State.CurrentIndex, which the double click and Enter read
// afterwards. It does not start playback.
void TplayForm::ListBox2Click()
{
    const int selected = ListBox2Selection();
    // A list box keeps its selection against the user; so does this one.
    if (selected < 0) {
        SelectIndex();
        return;
    }
    State.CurrentIndex = selected;
    ListBox1.ItemIndex = State.CurrentIndex;
}

void TplayForm::ListBox2DblClick()
{
    if (State.CurrentIndex < 0 || State.CurrentIndex >= ListBox1.Items.size())
        throw IndexError(State.CurrentIndex);
    const QByteArray &p = ListBox1.Items[State.CurrentIndex];
    // The paths are compared, not the rows, so a second copy of the playing track in the list
    // counts as playing too.
    const bool playingThis = p == State.CurrentFile && State.PlayState == 1;
    // A playing stream is not stopped by a double click.
    if (playingThis && IsStreamUrl(p)) return;
    if (playingThis) {
        StopPlayback(TheProgram());
        State.Progress = 0;
        return;
    }
    // With nothing selected this becomes -1, and TakeCurrentFile throws IndexError before playback
    // is touched.
    State.CurrentIndex = ListBox2Selection();
    ListBox1.ItemIndex = State.CurrentIndex;
    TakeCurrentFile();
    // Stopped first, so that a paused track starts again from its beginning.
    State.PlayState = 0;
    PlayCurrent(TheProgram(), true);
}

// Acts on keys by Qt key code; eventFilter calls it inside Guarded, so the IndexError thrown for
// Enter ends there. Other keys do nothing here.
void TplayForm::ListBox2KeyDown(int key)
{
    switch (key) {
    case Qt::Key_Control:
        mainForm_.setVisible(!mainForm_.isVisible());
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:  // the same key with Shift
        // The volume stays within 0 to 7: at 0 another minus gives max(-1, 0), which is 0, and at
        // 7 another plus gives min(8, 7), which is 7.
        State.VolumeLevel = std::max(State.VolumeLevel - 1, 0);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // the "=/+" key, unshifted
        State.VolumeLevel = std::min(State.VolumeLevel + 1, 7);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int s = ListBox2Selection();
        // Unlike the double click, Enter with nothing selected returns quietly instead of
        // throwing.
        if (s < 0 || s > ListBox1.Items.size() - 1) return;
        if (State.PlayState == 1) {
            if (State.CurrentIndex < 0 || State.CurrentIndex >= ListBox1.Items.size())
                throw IndexError(State.CurrentIndex);
            // There is no exception for streams here, so Enter stops a playing stream that a
            // double click would leave running.
            if (ListBox1.Items[State.CurrentIndex] == State.CurrentFile) {
                StopPlayback(TheProgram());
                return;
            }
        }
        State.CurrentIndex = s;
        ListBox1.ItemIndex = s;
        TakeCurrentFile();
        // As with the double click, clearing PlayState first makes a paused track start from its
        // beginning.
        State.PlayState = 0;
        PlayCurrent(TheProgram(), true);
        break;
    }
    default:
        break;
    }
}

bool TplayForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter is reported as handled, so the view does not act on it as well; other keys go on to
    // the list after ListBox2KeyDown has seen them.
    if (watched == ListBox2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        Guarded([&] { ListBox2KeyDown(key); });
        // The list's own keys (arrows, paging, first letters) still move the selection.
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    return QWidget::eventFilter(watched, event);
}

void TplayForm::velmot1Click()
{
    mainForm_.setVisible(!mainForm_.isVisible());
    // A checkable action flips its own mark when triggered, so the mark is set again from what the
    // main window really does.
    velmot1->setChecked(mainForm_.isVisible());
}

void TplayForm::PopupMenu1Popup()
{
    // The Ctrl key shows or hides the main window without going through this action, so the mark
    // may be out of date when the menu opens.
    velmot1->setChecked(mainForm_.isVisible());
}

void TplayForm::textcolor1Click()
{
    const std::optional<QColor> chosen = TheProgram().Dialogs.ChooseColor();
    // No colour chosen means the old one stays, in State and on the screen.
    if (!chosen) return;
    State.PlaylistTextColor = ToColorRef(*chosen);
    ApplyColors();
}

void TplayForm::backgroundcolor1Click()
{
    const std::optional<QColor> chosen = TheProgram().Dialogs.ChooseColor();
    if (!chosen) return;
    State.PlaylistColor = ToColorRef(*chosen);
    ApplyColors();
    // The whole list, not only the rows that change, in the new colour at once.
    ListBox2->viewport()->repaint();
}

void TplayForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (!DroppedPaths(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TplayForm::dropEvent(QDropEvent *event)
{
    // The paths are copied out now and captured by value, because the event and its mime data may
    // be gone when the queued call runs.
    const QList<QByteArray> paths = DroppedPaths(event->mimeData());
    // The drop is finished with the sender before the import starts: a scan
    // may take long, and the file manager should not wait for it.
    event->acceptProposedAction();
    QMetaObject::invokeMethod(
        this, [this, paths] { Guarded([&] { WMDropFiles(paths); }); }, Qt::QueuedConnection);
}

void TplayForm::closeEvent(QCloseEvent *event)
{
    // Closing the last visible window ends the player; otherwise only hide.
    if (!mainForm_.isVisible()) mainForm_.RequestClose();
    // The close is refused in both cases, so the window is only hidden and keeps its tracks and
    // selection until it is shown again.
    event->ignore();
    hide();
}

void TplayForm::FormDestroy()
{
    WritePlaylistSize(State, size());
}

#include "playlist/PlayForm.h"

#include "app/Errors.h"
#include "app/PlayerState.h"
#include "app/Settings.h"
#include "mainwindow/MainForm.h"
#include "playlist/PathNames.h"
#include "playlist/PlaylistFile.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QListView>
#include <QMenu>
#include <QVBoxLayout>

namespace {
QColor FromColorRef(ColorRef c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
}  // namespace

TplayForm::TplayForm(PlayerState &state, TmainForm &mainForm)
    : QWidget(nullptr, Qt::Window), State(state), mainForm_(mainForm)
{
    setWindowTitle(QStringLiteral("playlist"));
    setGeometry(226, 524, 234, 167);

    NameModel = new NameListModel(ListBox1, this);
    ListBox2 = new QListView(this);
    ListBox2->setModel(NameModel);
    ListBox2->setFrameShape(QFrame::NoFrame);
    ListBox2->setUniformItemSizes(true);
    ListBox2->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox2->setContextMenuPolicy(Qt::CustomContextMenu);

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
}

TplayForm::~TplayForm() = default;

void TplayForm::FormCreate()
{
    const int32_t visible = ReadPlaylistVisible(State);
    if (visible == 0) setVisible(false);
    else if (visible == 1) setVisible(true);

    ApplyColors();

    resize(State.PlaylistWidth, State.PlaylistHeight);
    move(State.PlaylistLeft, State.PlaylistTop);

    if (State.PlaylistState == "WSMINIMIZED") setWindowState(Qt::WindowMinimized);
    else if (State.PlaylistState == "WSMAXIMIZED") setWindowState(Qt::WindowMaximized);
    else if (State.PlaylistState == "WSNORMAL") setWindowState(Qt::WindowNoState);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox2);

    LoadDefaultPlaylist();
    SetCaptions(State.Texts);
}

void TplayForm::ApplyColors()
{
    QPalette p = ListBox2->palette();
    p.setColor(QPalette::Base, FromColorRef(State.PlaylistColor));
    p.setColor(QPalette::Text, FromColorRef(State.PlaylistTextColor));
    ListBox2->setPalette(p);
}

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
    if (windowState() & Qt::WindowMinimized) return "WSMINIMIZED";
    if (windowState() & Qt::WindowMaximized) return "WSMAXIMIZED";
    return "WSNORMAL";
}

void TplayForm::AddTrack(const QByteArray &path)
{
    NameModel->BeginAppend(1);
    ListBox1.Items.append(path);
    NameModel->EndAppend();
}

void TplayForm::AppendPlaylistFile(const QString &fileName)
{
    ListBox3.Items.clear();
    ListBox3.ItemIndex = -1;
    ListBox3.Items = ReadPlaylistFile(fileName);
    if (ListBox3.Items.isEmpty()) return;
    // All lines at once: one notice to the view instead of one per track.
    NameModel->BeginAppend(int(ListBox3.Items.size()));
    ListBox1.Items.append(ListBox3.Items);
    NameModel->EndAppend();
}

void TplayForm::SelectIndex()
{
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

void TplayForm::LoadDefaultPlaylist()
{
    const QString name = DefaultPlaylistName();
    // The first run has no default playlist yet: that is an empty playlist.
    QList<QByteArray> items;
    if (QFileInfo::exists(name)) items = ReadPlaylistFile(name);
    NameModel->BeginReset();
    ListBox1.Items = std::move(items);
    ListBox1.ItemIndex = -1;
    NameModel->EndReset();
    State.CurrentIndex = 0;
    SelectIndex();
    if (!ListBox1.Items.isEmpty()) TakeCurrentFile();
}

void TplayForm::SaveDefaultPlaylist()
{
    WritePlaylistFile(DefaultPlaylistName(), ListBox1.Items);
}

void TplayForm::closeEvent(QCloseEvent *event)
{
    // Closing the last visible window ends the player; otherwise only hide.
    if (!mainForm_.isVisible()) mainForm_.RequestClose();
    event->ignore();
    hide();
}

void TplayForm::FormDestroy()
{
    WritePlaylistSize(State, size());
}

// Writes the user guide as a page a browser shows: README.md rendered to
// HTML by Qt's own Markdown reader, its pictures left where the page finds
// them (docs/ beside it).
//
//   velmot_guide README.md guide.html
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s README.md guide.html\n", argv[0]);
        return 2;
    }
    // Fonts need an application; no display is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s: %s\n", argv[0], argv[1], qPrintable(source.errorString()));
        return 1;
    }
    QTextDocument guide;
    guide.setMarkdown(QString::fromUtf8(source.readAll()), QTextDocument::MarkdownDialectGitHub);
    guide.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("velmot user guide"));
    QString html = guide.toHtml();
    // A readable column and tables with lines, as the guide's tables want.
    const QString style = QStringLiteral(
        "<style>body{max-width:52em;margin:2em auto;padding:0 1em;line-height:1.45}"
        "table{border-collapse:collapse}td,th{border:1px solid #999;padding:.2em .5em}"
        "pre{background:#f3f3f3;padding:.5em}img{max-width:100%}</style>");
    html.replace(QStringLiteral("</head>"), style + QStringLiteral("</head>"));
    // The toolkit's font and size are no browser's: the reader's own are used.
    html.replace(QRegularExpression(QStringLiteral("<body style=\"[^\"]*\">")), QStringLiteral("<body>"));

    QSaveFile target(QString::fromLocal8Bit(argv[2]));
    if (!target.open(QIODevice::WriteOnly) || target.write(html.toUtf8()) < 0 || !target.commit()) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[2], qPrintable(target.errorString()));
        return 1;
    }
    return 0;
}

// docs/architecture.md tells a newcomer which layer may use which; the build decides it.
// Every layer of src/CMakeLists.txt (a kvp_layer line, and the program's link line) has a
// row in the document's table with the same folder and the same layers in "may use", no
// row names a layer the build lacks, and the document's diagram puts every layer on a line
// above all the layers it uses.
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString ProgramName = u"kelvo-pictarium"_s;

struct TLayer {
    QString folder;
    QStringList uses; // sorted
};

using TLayers = QMap<QString, TLayer>;

QString readText(const QString &relativePath)
{
    QFile file(QStringLiteral(KVP_SOURCE_ROOT "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// kvp_layer(NAME FOLDER [USES a b ...] [QT ...] [PRIVATE ...] SOURCES ...), and the layers
// the program links.
TLayers layersOfTheBuild(const QString &cmake, int *calls)
{
    TLayers layers;
    static const QRegularExpression call(uR"(^\s*kvp_layer\(([^)]*)\))"_s,
                                         QRegularExpression::MultilineOption);
    static const QRegularExpression space(uR"(\s+)"_s);
    static const QStringList keywords{u"USES"_s, u"QT"_s, u"PRIVATE"_s, u"SOURCES"_s};
    *calls = 0;
    for (const QRegularExpressionMatch &m : call.globalMatch(cmake)) {
        ++*calls;
        const QStringList words = m.captured(1).split(space, Qt::SkipEmptyParts);
        if (words.size() < 2)
            continue;
        TLayer layer{words.at(1), {}};
        bool inUses = false;
        for (const QString &word : words.mid(2)) {
            if (keywords.contains(word))
                inUses = word == u"USES"_s;
            else if (inUses)
                layer.uses.append(word);
        }
        layer.uses.sort();
        layers.insert(words.at(0), layer);
    }
    static const QRegularExpression program(
        uR"(target_link_libraries\(kelvo-pictarium\s+PRIVATE\s+([^)]*)\))"_s);
    const QRegularExpressionMatch m = program.match(cmake);
    if (m.hasMatch()) {
        QStringList uses = m.captured(1).split(space, Qt::SkipEmptyParts);
        for (QString &use : uses)
            use.remove(QRegularExpression(u"^kvp_"_s));
        layers.insert(ProgramName, TLayer{u"app"_s, sorted(uses)});
    }
    return layers;
}

// "may use": the layers, separated by commas, then "+" and what else the layer links;
// a column that begins with "Qt" names no layer.
QStringList usesOfColumn(const QString &column)
{
    const QString layers = column.section(u'+', 0, 0).trimmed();
    if (layers.startsWith(u"Qt"_s))
        return {};
    QStringList uses;
    for (const QString &name : layers.split(u',', Qt::SkipEmptyParts))
        uses.append(name.trimmed());
    return sorted(uses);
}

// | `kvp_NAME` (`FOLDER`) | may use | job |, and | `kelvo-pictarium` | may use | job |
TLayers layersOfTheTable(const QString &markdown)
{
    TLayers layers;
    static const QRegularExpression layerRow(
        uR"(^\|\s*`kvp_(\w+)`\s*\(`([^`]+)`\)\s*\|([^|]*)\|)"_s,
        QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &m : layerRow.globalMatch(markdown))
        layers.insert(m.captured(1), TLayer{m.captured(2), usesOfColumn(m.captured(3))});
    static const QRegularExpression programRow(uR"(^\|\s*`kelvo-pictarium`\s*\|([^|]*)\|)"_s,
                                               QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = programRow.match(markdown);
    if (m.hasMatch())
        layers.insert(ProgramName, TLayer{u"app"_s, usesOfColumn(m.captured(1))});
    return layers;
}

// The diagram (the document's first code block), top line first: for each layer the
// lines it stands on, counted from the top.
QMap<QString, QList<int>> linesOfTheDiagram(const QString &markdown)
{
    QMap<QString, QList<int>> lines;
    const qsizetype open = markdown.indexOf(u"\n```"_s);
    if (open < 0)
        return lines;
    const qsizetype start = markdown.indexOf(u'\n', open + 1);
    const qsizetype end = markdown.indexOf(u"\n```"_s, start);
    if (start < 0 || end < 0)
        return lines;
    const QStringList diagram = markdown.mid(start + 1, end - start - 1).split(u'\n');
    static const QRegularExpression name(uR"(kvp_(\w+)|(kelvo-pictarium))"_s);
    for (int line = 0; line < diagram.size(); ++line) {
        for (const QRegularExpressionMatch &m : name.globalMatch(diagram.at(line)))
            lines[m.hasCaptured(2) ? ProgramName : m.captured(1)].append(line);
    }
    return lines;
}

} // namespace

class TestArchitecture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tableRowMatchesTheBuild_data();
    void tableRowMatchesTheBuild();
    void diagramPutsTheUsedLayersBelow_data();
    void diagramPutsTheUsedLayersBelow();

private:
    void addEveryLayer();

    TLayers m_build;
    TLayers m_table;
    QMap<QString, QList<int>> m_diagram;
};

void TestArchitecture::initTestCase()
{
    const QString cmake = readText(u"src/CMakeLists.txt"_s);
    const QString markdown = readText(u"docs/architecture.md"_s);
    QVERIFY2(!cmake.isEmpty(), "src/CMakeLists.txt cannot be read");
    QVERIFY2(!markdown.isEmpty(), "docs/architecture.md cannot be read");
    int calls = 0;
    m_build = layersOfTheBuild(cmake, &calls);
    m_table = layersOfTheTable(markdown);
    m_diagram = linesOfTheDiagram(markdown);
    // Every call was understood (a layer the parser missed would go unchecked).
    QVERIFY(calls > 0);
    QCOMPARE(m_build.size(), calls + 1);
    QVERIFY2(m_build.contains(ProgramName), "the program's link line was not found");
    QVERIFY2(!m_diagram.isEmpty(), "docs/architecture.md has no diagram");
}

void TestArchitecture::addEveryLayer()
{
    QTest::addColumn<QString>("layer");
    QStringList names = m_build.keys() + m_table.keys();
    names.removeDuplicates();
    for (const QString &name : std::as_const(names))
        QTest::newRow(qPrintable(name)) << name;
}

void TestArchitecture::tableRowMatchesTheBuild_data()
{
    addEveryLayer();
}

void TestArchitecture::tableRowMatchesTheBuild()
{
    QFETCH(QString, layer);
    QVERIFY2(m_table.contains(layer), "the build has this layer, the table has no row for it");
    QVERIFY2(m_build.contains(layer), "the table has a row for a layer the build lacks");
    QCOMPARE(m_table.value(layer).folder, m_build.value(layer).folder);
    QCOMPARE(m_table.value(layer).uses, m_build.value(layer).uses);
}

void TestArchitecture::diagramPutsTheUsedLayersBelow_data()
{
    addEveryLayer();
}

void TestArchitecture::diagramPutsTheUsedLayersBelow()
{
    QFETCH(QString, layer);
    if (!m_build.contains(layer))
        QSKIP("not a layer of the build (the table test names it)");
    const QList<int> lines = m_diagram.value(layer);
    QVERIFY2(lines.size() == 1, "the diagram shows this layer not exactly once");
    for (const QString &use : m_build.value(layer).uses) {
        const QList<int> below = m_diagram.value(use);
        QVERIFY2(below.size() == 1 && below.first() > lines.first(),
                 qPrintable(u"uses %1, which the diagram does not show below it"_s.arg(use)));
    }
}

QTEST_GUILESS_MAIN(TestArchitecture)
#include "tst_architecture.moc"

/*
 * Checks how TFindingsModel filters, sorts and presents findings, without a window. The tests
 * append findings, set a filter or a sort column, and compare the shown rows as short "file:line"
 * texts, so that one comparison covers both choice and order. They use a model with Qt's model
 * tester attached, which also checks the change signals a view depends on. Filter, sort order and
 * base folder are state of the model that outlasts a single call, and several tests change them in
 * sequence to see how they act together.
 */
#include "ui/FindingsModel.h"
#include "FindingFixtures.h"
#include "UiTestSupport.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
// "file:line" of every shown row, in display order.
QStringList ShownRows(const TFindingsModel& model) {
    // Rows are asked for by display position, so the list reflects the filter and the sort order
    // at the moment of the call. Relative paths play no part here: FileName is the full name as
    // appended.
    QStringList rows;
    for (int row = 0; row < model.ShownCount(); ++row) {
        const TFinding* finding = model.ShownFinding(row);
        rows << QString::fromStdString(finding->FileName) + ":" + QString::number(finding->Line);
    }
    return rows;
}

// Tells findings with the same file and line apart, which ShownRows cannot do.
QStringList ShownMessages(const TFindingsModel& model) {
    QStringList messages;
    for (int row = 0; row < model.ShownCount(); ++row)
        messages << QString::fromStdString(model.ShownFinding(row)->Message);
    return messages;
}

// What the list view shows in each cell, row by row.
QList<QStringList> Cells(const TFindingsModel& model) {
    // Goes through rowCount, index and data as a view would, rather than through ShownFinding, so
    // it sees the formatted text of the display role.
    QList<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        rows << cells;
    }
    return rows;
}

// Reports any change that a view attached to the model would not be told about properly.
class TCheckedModel : public TFindingsModel {
public:
    // The base class is complete before FTester is constructed, so the tester can attach to a
    // working model. It is also destroyed before the base, and so never watches a model that is
    // half gone.
    TCheckedModel() : FTester(this, QAbstractItemModelTester::FailureReportingMode::QtTest) {}

private:
    QAbstractItemModelTester FTester;
};
} // namespace

class TFindingsModelTest : public QObject {
    Q_OBJECT

private slots:
    void FilterAndInfoItems_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("showInfo");
        QTest::addColumn<QStringList>("expected");
        // The order is that of the default sort by file: "b.dfm" comes before "src/".
        const QStringList all{"/p/b.dfm:0", "/p/src/a.dfm:3", "/p/src/c.cpp:10"};
        QTest::newRow("no filter") << "" << true << all;
        QTest::newRow("blanks only") << "   " << true << all;
        QTest::newRow("lower case finds upper-case context")
            << "cap" << true << QStringList{"/p/src/a.dfm:3"};
        // With the base folder "/p/" the filter sees "src/a.dfm". This is why "src/" finds two
        // rows while "/p/" in a later row finds none.
        QTest::newRow("relative path is searched")
            << "src/" << true << QStringList{"/p/src/a.dfm:3", "/p/src/c.cpp:10"};
        QTest::newRow("base folder is not searched") << "/p/" << true << QStringList{};
        QTest::newRow("line is not searched") << "10" << true << QStringList{};
        QTest::newRow("severity is not searched") << "warning" << true << QStringList{};
        QTest::newRow("outer blanks trimmed") << "  binary " << true << QStringList{"/p/b.dfm:0"};
        // The Info switch and the text filter must both let a finding through.
        QTest::newRow("info hidden although it matches") << "binary" << false << QStringList{};
        QTest::newRow("info hidden without filter")
            << "" << false << QStringList{"/p/src/a.dfm:3", "/p/src/c.cpp:10"};
        // Folding stops at the ASCII letters, so the capital Ö in the filter does not match the
        // small ö in the message.
        QTest::newRow("non-ASCII letters are not folded") << "GRÖSSE" << true << QStringList{};
        QTest::newRow("non-ASCII letters match as written")
            << "größe" << true << QStringList{"/p/src/c.cpp:10"};
    }

    void FilterAndInfoItems() {
        QFETCH(QString, filter);
        QFETCH(bool, showInfo);
        QFETCH(QStringList, expected);
        TCheckedModel model;
        model.SetBaseFolder("/p/");
        model.Append({Finding(fsWarning, "/p/src/a.dfm", 3, "Form1.CAPTION", "Unknown word"),
                      Finding(fsInfo, "/p/b.dfm", 0, "dfm", "Binary DFM skipped"),
                      Finding(fsError, "/p/src/c.cpp", 10, "comment", "die größe")});
        // The filter is set after the findings are in, so this covers the filtering of rows
        // already held; the test with a second batch covers the other order.
        model.SetFilter({filter.toStdString(), showInfo, {}, nullptr});
        QCOMPARE(ShownRows(model), expected);
    }

    void IgnoredPathsAndThePagesOwnTest() {
        TCheckedModel model;
        model.Append({Warning("/p/old/a.dfm", 1), Warning("/p/b.dfm", 1),
                      Warning("/p/b.dfm", 2, "c", "hidden by the page"),
                      Finding(fsError, "", 0, "dictionary", "no dictionary")});
        // Letter case is folded; a finding without a file is never in an ignored folder.
        model.SetFilter({"", true, {"/P/OLD/", ""}, nullptr});
        // The finding without a file sorts first because its name is empty. The empty entry in the
        // ignored list must hide nothing; taken as a path prefix it would match every finding.
        QCOMPARE(ShownRows(model), (QStringList{":0", "/p/b.dfm:1", "/p/b.dfm:2"}));

        // SetFilter replaces the whole filter, so the ignored folders of the previous call are
        // gone and old/a.dfm is back. The function returns true for a finding that is to be shown.
        model.SetFilter({"", true, {}, [](const TFinding& finding) {
                             return finding.Message != "hidden by the page";
                         }});
        QCOMPARE(ShownRows(model), (QStringList{":0", "/p/b.dfm:1", "/p/old/a.dfm:1"}));
    }

    void SortingWithTieBreaks_data() {
        // Each entry of clicks is one call of SortBy, as a click on a column header would make it.
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("expected");
        // With capitals the order is A, B, underscore (65, 66, 95). Folding to small letters would
        // put the underscore (95) before a (97) and move _z.dfm to the front.
        const QString a2 = "/p/a.dfm:2", a5 = "/p/a.dfm:5", b5 = "/p/B.dfm:5", z5 = "/p/_z.dfm:5";
        // File ascending at start; letters fold to upper case, so "_" sorts after them.
        QTest::newRow("file ascending at start") << QList<int>{} << QStringList{a2, a5, b5, z5};
        // The model starts sorted by file, so the first call with lcFile already counts as the
        // second click and reverses the order.
        QTest::newRow("file descending") << QList<int>{lcFile} << QStringList{z5, b5, a5, a2};
        QTest::newRow("line ascending, ties by file")
            << QList<int>{lcLine} << QStringList{a2, a5, b5, z5};
        QTest::newRow("line descending negates the tie-breaks too")
            << QList<int>{lcLine, lcLine} << QStringList{z5, b5, a5, a2};
        QTest::newRow("severity ascending puts errors first, ties by file then line")
            << QList<int>{lcSeverity} << QStringList{z5, a2, a5, b5};
        QTest::newRow("severity descending")
            << QList<int>{lcSeverity, lcSeverity} << QStringList{b5, a5, a2, z5};
        // Two clicks leave Line descending, and the new column does not inherit that. The contexts
        // a, b, c and d belong to a5, z5, a2 and b5.
        QTest::newRow("another column restarts ascending")
            << QList<int>{lcLine, lcLine, lcContext} << QStringList{a5, z5, a2, b5};
        QTest::newRow("message ascending") << QList<int>{lcMessage} << QStringList{b5, a2, a5, z5};
    }

    void SortingWithTieBreaks() {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, expected);
        TCheckedModel model;
        model.Append({Warning("/p/B.dfm", 5, "ctx d", "msg a"),
                      Finding(fsError, "/p/_z.dfm", 5, "ctx b", "msg d"),
                      Warning("/p/a.dfm", 5, "ctx a", "msg c"),
                      Warning("/p/a.dfm", 2, "ctx c", "msg b")});
        // The columns travel through the test data as plain ints, so they are cast back here.
        for (int column : clicks)
            model.SortBy(static_cast<TListColumn>(column));
        QCOMPARE(ShownRows(model), expected);
    }

    // Appends to a model that is already filtered and sorted, where new rows have to be inserted
    // between old ones instead of being added at the end.
    void ASecondBatchTakesItsPlacesAmongTheFirst() {
        TCheckedModel model;
        model.SetBaseFolder("/p/");
        model.Append({Warning("/p/b.dfm", 5, "ctx b", "first b"), Warning("/p/d.dfm", 1, "ctx d"),
                      Warning("/p/f.dfm", 1, "ctx f", "hidden f")});
        model.SetFilter({"dfm", true, {}, [](const TFinding& finding) {
                             return !finding.Message.starts_with("hidden");
                         }});
        // Three of the five pass: x.cpp does not contain "dfm", and the page's function rejects
        // "hidden e". FindingCount still counts them, so it gives 3 + 5 = 8.
        model.Append({Warning("/p/a.dfm", 1, "ctx e"), Warning("/p/b.dfm", 5, "ctx b", "second b"),
                      Warning("/p/c.dfm", 2, "ctx c"), Warning("/p/x.cpp", 1, "ctx a"),
                      Warning("/p/e.dfm", 1, "ctx a", "hidden e")});
        QCOMPARE(model.FindingCount(), 8);
        // The filter holds for the new findings; equal ones stay in the order they came.
        QCOMPARE(ShownRows(model), (QStringList{"/p/a.dfm:1", "/p/b.dfm:5", "/p/b.dfm:5",
                                                "/p/c.dfm:2", "/p/d.dfm:1"}));
        QCOMPARE(ShownMessages(model).mid(1, 2), (QStringList{"first b", "second b"}));
        // File is already the sort column, so this turns it to descending. The two b.dfm:5
        // findings keep their order of arrival even so, because equal findings are not reversed.
        model.SortBy(lcFile);
        QCOMPARE(ShownRows(model), (QStringList{"/p/d.dfm:1", "/p/c.dfm:2", "/p/b.dfm:5",
                                                "/p/b.dfm:5", "/p/a.dfm:1"}));
        QCOMPARE(ShownMessages(model).mid(2, 2), (QStringList{"first b", "second b"}));

        // The new texts are placed among the old ones.
        model.SortBy(lcContext);
        QCOMPARE(ShownRows(model), (QStringList{"/p/b.dfm:5", "/p/b.dfm:5", "/p/c.dfm:2",
                                                "/p/d.dfm:1", "/p/a.dfm:1"}));
        // Without the filter the hidden findings take their places too. The context "ctx a"
        // belongs to e.dfm and x.cpp, and the file name decides between them.
        model.SetFilter({"", true, {}, nullptr});
        QCOMPARE(ShownRows(model).mid(0, 3),
                 (QStringList{"/p/e.dfm:1", "/p/x.cpp:1", "/p/b.dfm:5"}));
    }

    void ClearKeepsTheFilterAndTheOrder() {
        TCheckedModel model;
        model.Append({Warning("/p/a.dfm", 1), Warning("/p/b.dfm", 1)});
        // One call on the starting column makes the order descending, which is the state that has
        // to survive Clear.
        model.SortBy(lcFile);
        model.SetFilter({"b.dfm", true, {}, nullptr});
        model.Clear();
        QCOMPARE(model.FindingCount(), 0);
        QCOMPARE(model.ShownCount(), 0);
        model.Append({Warning("/q/b.dfm", 1), Warning("/q/a.dfm", 2), Warning("/q/b.dfm", 3)});
        QCOMPARE(ShownRows(model), (QStringList{"/q/b.dfm:3", "/q/b.dfm:1"}));
    }

    void RelativePathsAndCells() {
        TCheckedModel model;
        model.SetBaseFolder("/work/proj/");
        // Comparing plain characters would find "/work/proj" in common with "/work/project2". Only
        // "/work/" is a shared folder, so the path goes up one level.
        QCOMPARE(model.RelativePath("/work/proj/forms/main.dfm"), std::string("forms/main.dfm"));
        // Outside the folder: up to the deepest folder shared, whole folder names only.
        QCOMPARE(model.RelativePath("/work/project2/a.cpp"), std::string("../project2/a.cpp"));
        QCOMPARE(model.RelativePath("/work/a.cpp"), std::string("../a.cpp"));
        // Letter case counts for folders here, unlike in the filter. Only the root is shared, so
        // the path climbs out of both proj and work.
        QCOMPARE(model.RelativePath("/WORK/proj/a.cpp"), std::string("../../WORK/proj/a.cpp"));
        QCOMPARE(model.RelativePath("relative/a.cpp"), std::string("relative/a.cpp"));
        QCOMPARE(model.RelativePath(""), std::string(""));

        model.Append({Finding(fsInfo, "/work/proj/b.dfm", 0, "dfm", "Binary DFM skipped"),
                      Finding(fsError, "/elsewhere/a.dfm", 7, "Form1", "Duplicate")});
        QCOMPARE(Cells(model),
                 (QList<QStringList>{{"Error", "../../elsewhere/a.dfm", "7", "Form1", "Duplicate"},
                                     {"Info", "b.dfm", "", "dfm", "Binary DFM skipped"}}));
        // Every cell's tip holds its whole text; the File cell's the full path.
        QCOMPARE(model.index(0, lcFile).data(Qt::ToolTipRole).toString(),
                 QString("/elsewhere/a.dfm"));
        QCOMPARE(model.index(0, lcMessage).data(Qt::ToolTipRole).toString(), QString("Duplicate"));
        // The icon belongs to the Severity cell alone. The text colour marks the error, while the
        // Info row keeps the default of the view.
        QVERIFY(!model.index(0, lcSeverity).data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(model.index(0, lcSeverity).data(Qt::ForegroundRole).isValid());
        QVERIFY(!model.index(1, lcSeverity).data(Qt::ForegroundRole).isValid());
        QVERIFY(!model.index(0, lcFile).data(Qt::DecorationRole).isValid());
        QStringList titles;
        for (int column = 0; column < model.columnCount(); ++column)
            titles << model.headerData(column, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"Severity", "File", "Line", "Context", "Message"}));

        // A new base folder changes what the filter searches in the findings held.
        model.SetFilter({"work", true, {}, nullptr});
        // Relative to "/work/proj/" the paths are "b.dfm" and "../../elsewhere/a.dfm", and neither
        // contains "work". With an empty base folder the first is searched as "/work/proj/b.dfm"
        // and matches.
        QCOMPARE(model.ShownCount(), 0);
        model.SetBaseFolder("");
        QCOMPARE(ShownRows(model), QStringList{"/work/proj/b.dfm:0"});
    }
};

static const int FindingsModelTestRegistered =
    RegisterUiTest([] { return std::make_unique<TFindingsModelTest>(); });

#include "FindingsModelTest.moc"

// A check page holding 100,000 findings: re-filtering after one typed character, re-sorting
// after a column click, and how many rows the list builds when it is scrolled.
#include "core/TextUtil.h"
#include "project/ProjectCheck.h"
#include "ui/FormTabOrderCheck.h"

#include <QApplication>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <set>

namespace {
constexpr int FindingCount = 100000;

// Findings spread like those of a large project: many folders and files, realistic texts.
std::unique_ptr<TfrmTabOrderCheck> MakePage() {
    static const std::vector<std::string> files;
    static const TFindingList collected;
    auto page = std::make_unique<TfrmTabOrderCheck>();
    page->SetProject("/home/dev/projects/inventory/Inventory.cbproj", files, collected);
    std::mt19937 random(42);
    const char* const words[] = {"Caption", "Hint",    "Duplicate", "TabOrder",  "Recieve",
                                 "Adress",  "Custmer", "Quantity",  "Warehouse", "Pallet"};
    TFindingList& findings = page->Checker().Findings;
    for (int i = 0; i < FindingCount; ++i) {
        const int folder = static_cast<int>(random() % 200);
        const int unit = static_cast<int>(random() % 50);
        const std::string word = words[random() % 10];
        findings.Add(
            i % 3 == 0 ? fcTabOrder : fcSpelling, static_cast<TFindingSeverity>(random() % 3),
            Format("/home/dev/projects/inventory/src/module%03d/Unit%02d.dfm", folder, unit),
            static_cast<int>(random() % 2000) + 1,
            Format("Form%d.Button%d.%s", unit, i % 40, word.c_str()),
            "Unknown word \"" + word + "\" in " + words[random() % 10]);
    }
    page->resize(900, 600);
    page->show();
    page->ApplyFilter();
    return page;
}

// Made in main, between the application object and the benchmark runs.
TfrmTabOrderCheck* ThePage = nullptr;

TfrmTabOrderCheck& Page() {
    return *ThePage;
}

void BM_RefilterAfterOneTypedCharacter(benchmark::State& state) {
    TfrmTabOrderCheck& page = Page();
    for (auto _ : state) {
        state.PauseTiming();
        page.edFilter->setText("module1");
        state.ResumeTiming();
        // One more character: the whole list is filtered and sorted again.
        page.edFilter->setText("module12");
    }
    state.counters["shown"] = page.ShownCount();
    page.edFilter->clear();
}
BENCHMARK(BM_RefilterAfterOneTypedCharacter)->Unit(benchmark::kMillisecond);

void BM_RefilterFirstCharacter(benchmark::State& state) {
    TfrmTabOrderCheck& page = Page();
    for (auto _ : state) {
        state.PauseTiming();
        page.edFilter->clear();
        state.ResumeTiming();
        page.edFilter->setText("r");
    }
    state.counters["shown"] = page.ShownCount();
    page.edFilter->clear();
}
BENCHMARK(BM_RefilterFirstCharacter)->Unit(benchmark::kMillisecond);

void BM_ResortAfterColumnClick(benchmark::State& state) {
    TfrmTabOrderCheck& page = Page();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state)
        page.lvFindingsColumnClick(column);
    state.counters["shown"] = page.ShownCount();
}
BENCHMARK(BM_ResortAfterColumnClick)
    ->ArgName("column")
    ->DenseRange(lcSeverity, lcMessage)
    ->Unit(benchmark::kMillisecond);

// Sits between the page's list and its model and records which rows the view asks for.
class TRowCounter : public QIdentityProxyModel {
public:
    std::set<int> Rows;
    QVariant data(const QModelIndex& index, int role) const override {
        const_cast<TRowCounter*>(this)->Rows.insert(index.row());
        return QIdentityProxyModel::data(index, role);
    }
};

void BM_ScrollBuildsOnlyVisibleRows(benchmark::State& state) {
    TfrmTabOrderCheck& page = Page();
    TRowCounter counter;
    counter.setSourceModel(page.lvFindings->model());
    page.lvFindings->setModel(&counter);
    // Lets the view lay itself out for the new model, which sets the scroll range.
    QCoreApplication::processEvents();
    QScrollBar* scroll = page.lvFindings->verticalScrollBar();
    if (scroll->maximum() <= 0) {
        state.SkipWithError("the list did not become scrollable");
        page.lvFindings->setModel(counter.sourceModel());
        return;
    }
    std::mt19937 random(7);
    size_t askedRows = 0;
    size_t outsideRows = 0;
    int visibleRows = 0;
    for (auto _ : state) {
        counter.Rows.clear();
        scroll->setValue(static_cast<int>(random() % static_cast<unsigned>(scroll->maximum())));
        page.lvFindings->viewport()->repaint();
        const int first = page.lvFindings->rowAt(0);
        const int last = page.lvFindings->rowAt(page.lvFindings->viewport()->height() - 1);
        visibleRows = last - first + 1;
        askedRows += counter.Rows.size();
        for (int row : counter.Rows)
            if (row < first || row > last)
                ++outsideRows;
    }
    page.lvFindings->setModel(counter.sourceModel());
    state.counters["rows"] = page.ShownCount();
    state.counters["visible_rows"] = visibleRows;
    state.counters["asked_rows_per_scroll"] =
        static_cast<double>(askedRows) / static_cast<double>(state.iterations());
    state.counters["asked_rows_outside_view"] = static_cast<double>(outsideRows);
}
BENCHMARK(BM_ScrollBuildsOnlyVisibleRows)->Unit(benchmark::kMillisecond);
} // namespace

// Qt wants its application object made first and gone last, so this program has its own main.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::unique_ptr<TfrmTabOrderCheck> page = MakePage();
    ThePage = page.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A check page holding 100,000 findings: re-filtering after one typed character, re-sorting
// after a column click, how many rows the list builds when it is scrolled, and what a batch of
// findings costs when it arrives at a list that long; and the Spelling page grouped by word over
// 50,000 findings: switching the grouping on, re-filtering and re-sorting while it is on.
#include "core/TextUtil.h"
#include "ui/FindingsModel.h"
#include "ui/FormSpellCheck.h"
#include "ui/FormTabOrderCheck.h"
#include "ui/WordGroupsModel.h"

#include <QApplication>
#include <QCheckBox>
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

const char* const ProjectFile = "/home/dev/projects/inventory/Inventory.cbproj";
const char* const ProjectFolder = "/home/dev/projects/inventory/";

// Findings spread like those of a large project: many folders and files, realistic texts.
std::vector<TFinding> MakeFindings(int count, unsigned seed) {
    std::mt19937 random(seed);
    const char* const words[] = {"Caption", "Hint",    "Duplicate", "TabOrder",  "Recieve",
                                 "Adress",  "Custmer", "Quantity",  "Warehouse", "Pallet"};
    std::vector<TFinding> findings;
    findings.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int folder = static_cast<int>(random() % 200);
        const int unit = static_cast<int>(random() % 50);
        const std::string word = words[random() % 10];
        TFinding& finding = findings.emplace_back();
        finding.Category = i % 3 == 0 ? fcTabOrder : fcSpelling;
        finding.Severity = static_cast<TFindingSeverity>(random() % 3);
        finding.FileName = Format("%ssrc/module%03d/Unit%02d.dfm", ProjectFolder, folder, unit);
        finding.Line = static_cast<int>(random() % 2000) + 1;
        finding.Context = Format("Form%d.Button%d.%s", unit, i % 40, word.c_str());
        finding.Message = "Unknown word \"" + word + "\" in " + words[random() % 10];
    }
    return findings;
}

std::unique_ptr<TfrmTabOrderCheck> MakePage() {
    static const std::vector<std::string> files;
    static const TFindingList collected;
    auto page = std::make_unique<TfrmTabOrderCheck>();
    page->SetProject(ProjectFile, files, collected);
    page->Model().Append(MakeFindings(FindingCount, 42));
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
    state.counters["shown"] = page.Model().ShownCount();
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
    state.counters["shown"] = page.Model().ShownCount();
    page.edFilter->clear();
}
BENCHMARK(BM_RefilterFirstCharacter)->Unit(benchmark::kMillisecond);

void BM_ResortAfterColumnClick(benchmark::State& state) {
    TfrmTabOrderCheck& page = Page();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state)
        page.lvFindingsColumnClick(column);
    state.counters["shown"] = page.Model().ShownCount();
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
    state.counters["rows"] = page.Model().ShownCount();
    state.counters["visible_rows"] = visibleRows;
    state.counters["asked_rows_per_scroll"] =
        static_cast<double>(askedRows) / static_cast<double>(state.iterations());
    state.counters["asked_rows_outside_view"] = static_cast<double>(outsideRows);
}
BENCHMARK(BM_ScrollBuildsOnlyVisibleRows)->Unit(benchmark::kMillisecond);

// A batch of findings (as one file of a run brings) arriving at a model that already holds
// 100,000 and is filtered: only the batch's keys are made, the rest is merged by numbers.
void BM_AppendBatchToALongList(benchmark::State& state) {
    const int batchSize = static_cast<int>(state.range(0));
    const std::vector<TFinding> held = MakeFindings(FindingCount, 42);
    const std::vector<TFinding> batch = MakeFindings(batchSize, 7);
    std::unique_ptr<TFindingsModel> model;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous model goes here, outside the timing.
        model = std::make_unique<TFindingsModel>();
        model->SetBaseFolder(ProjectFolder);
        model->SetFilter({"module1", true, {}, nullptr});
        model->Append(held);
        std::vector<TFinding> arriving = batch;
        state.ResumeTiming();
        model->Append(std::move(arriving));
    }
    state.counters["shown"] = model->ShownCount();
}
BENCHMARK(BM_AppendBatchToALongList)
    ->ArgName("batch")
    ->Arg(10)
    ->Arg(1000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
// Spelling findings as a large project's first run brings them: 50,000 findings of 5,000 distinct
// words, a few words very often and most words rarely.
std::vector<TFinding> MakeSpellingFindings(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::string> words;
    for (int i = 0; i < 5000; ++i)
        words.push_back(Format("%sword%d", i % 2 ? "X" : "", i));
    std::vector<TFinding> findings = MakeFindings(count, seed);
    for (TFinding& finding : findings) {
        // Squaring a uniform number makes small places (frequent words) far more likely.
        const double uniform = std::uniform_real_distribution<double>(0, 1)(random);
        finding.Word = words[static_cast<size_t>(uniform * uniform * 4999)];
        finding.Category = fcSpelling;
        finding.Message = "Unknown word \"" + finding.Word + "\"";
    }
    return findings;
}

constexpr int GroupedFindingCount = 50000;

std::unique_ptr<TfrmSpellCheck> MakeSpellPage() {
    static const std::vector<std::string> files;
    static const TFindingList collected;
    auto page = std::make_unique<TfrmSpellCheck>();
    page->SetProject(ProjectFile, files, collected);
    page->Model().Append(MakeSpellingFindings(GroupedFindingCount, 42));
    page->resize(900, 600);
    page->show();
    page->ApplyFilter();
    return page;
}

void BM_GroupByWordSwitchedOn(benchmark::State& state) {
    const std::unique_ptr<TfrmSpellCheck> page = MakeSpellPage();
    for (auto _ : state) {
        state.PauseTiming();
        page->chbGroupByWord->setChecked(false);
        state.ResumeTiming();
        page->chbGroupByWord->setChecked(true);
        QCoreApplication::processEvents();
    }
    state.counters["findings"] = page->Model().ShownCount();
    state.counters["groups"] = page->Groups().GroupCount();
}
BENCHMARK(BM_GroupByWordSwitchedOn)->Unit(benchmark::kMillisecond);

// Every typed character regroups the findings the filter lets through.
void BM_RefilterWhileGroupedByWord(benchmark::State& state) {
    const std::unique_ptr<TfrmSpellCheck> page = MakeSpellPage();
    page->chbGroupByWord->setChecked(true);
    for (auto _ : state) {
        state.PauseTiming();
        page->edFilter->setText("module1");
        state.ResumeTiming();
        page->edFilter->setText("module12");
        QCoreApplication::processEvents();
    }
    state.counters["groups"] = page->Groups().GroupCount();
}
BENCHMARK(BM_RefilterWhileGroupedByWord)->Unit(benchmark::kMillisecond);

void BM_ResortWhileGroupedByWord(benchmark::State& state) {
    const std::unique_ptr<TfrmSpellCheck> page = MakeSpellPage();
    page->chbGroupByWord->setChecked(true);
    for (auto _ : state) {
        page->lvFindingsColumnClick(lcLine);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ResortWhileGroupedByWord)->Unit(benchmark::kMillisecond);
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

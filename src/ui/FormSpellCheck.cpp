/*
 * Shows spelling findings either in the inherited list or in a tree grouped by word, and lets the
 * user add words to the ignore list or the project word list. The tree's model is built on the
 * list's model, and the selection and stepping methods choose between the two views through
 * GroupedByWord. Showing a finding starts a lookup of suggestions on a pool thread; the answer
 * returns to the form's thread and is dropped if the user has moved on. Adding words updates the
 * stored list and the shared lexicon cache first, and the filter then hides their findings.
 */
#include "ui/FormSpellCheck.h"

#include "core/FileUtil.h"
#include "core/PrintableText.h"
#include "core/Settings.h"
#include "core/TextUtil.h"
#include "core/WordSet.h"
#include "project/ProjectWordList.h"
#include "ui/FormSettings.h"
#include "ui/WordGroupsModel.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

namespace {
const char* const AddWordCaption = "Add word to ignore list";
const char* const AddProjectWordCaption = "Add word to project word list";

// The separator goes in only once the result holds text: {"a", "b"} with ", " gives "a, b", and an
// empty list gives an empty string.
std::string Join(const std::vector<std::string>& items, const std::string& separator) {
    std::string result;
    for (const std::string& item : items)
        result += (result.empty() ? "" : separator) + item;
    return result;
}

// "Add word to ...", "Add "teh" to ..." or "Add 3 words to ...".
QString AddCaption(const char* none, const std::vector<std::string>& words, const char* list) {
    if (words.empty())
        return none;
    const std::string what =
        words.size() == 1 ? "\"" + words.front() + "\"" : Format("%zu words", words.size());
    return QString::fromStdString("Add " + what + " to " + list);
}

// True for a finding that would disappear once these words are ignored, the opposite sense of
// FindingPredicate, which is true for those that stay. A finding without a word is never counted
// as hidden.
TFindingPredicate HidesWords(const std::vector<std::string>& words) {
    return [set = TWordSet(words)](const TFinding& shown) {
        return !shown.Word.empty() && set.Contains(shown.Word);
    };
}
} // namespace

TfrmSpellCheck::TfrmSpellCheck(QWidget* parent)
    : TfrmCheckBase(parent), FLexicons(std::make_shared<TLexiconCache>()) {
    setWindowTitle("Spelling");
    FormCreate();
}

void TfrmSpellCheck::SetupPage() {
    // One lookup at a time: those waiting behind it are mostly stale by their turn.
    FSuggestionPool.setMaxThreadCount(1);
    miAddWord = new QAction(AddWordCaption, this);
    connect(miAddWord, &QAction::triggered, this, &TfrmSpellCheck::miAddWordClick);
    // Both new actions are inserted before miOpenFile, so they stand above it, the ignore list
    // first and the project list second.
    pmFindings->insertAction(miOpenFile, miAddWord);
    miAddProjectWord = new QAction(AddProjectWordCaption, this);
    connect(miAddProjectWord, &QAction::triggered, this, &TfrmSpellCheck::miAddProjectWordClick);
    pmFindings->insertAction(miOpenFile, miAddProjectWord);
    chbGroupByWord = new QCheckBox("Group by word", pnlTop);
    connect(chbGroupByWord, &QCheckBox::toggled, this, &TfrmSpellCheck::chbGroupByWordClick);
    AddInfoRowControl(chbGroupByWord);
    BuildWordTree();
    // Restoring the stored state comes last. Ticking the box runs chbGroupByWordClick at once, and
    // that needs the tree and its model from BuildWordTree.
    chbGroupByWord->setChecked(AppSettings.spellingPage.groupByWord);
}

void TfrmSpellCheck::StoreLayout() {
    TfrmCheckBase::StoreLayout();
    AppSettings.spellingPage.groupByWord = GroupedByWord();
}

// The tree shares the list's columns, widths and order; a word's row spans them.
void TfrmSpellCheck::BuildWordTree() {
    FGroups = new TWordGroupsModel(Model(), this);
    tvWords = new QTreeView;
    splitter->insertWidget(0, tvWords);
    splitter->setStretchFactor(0, 1);
    // The model is set before selectionModel is used further down, because setModel gives the view
    // a new selection model and a connection to the earlier one would be lost.
    tvWords->setModel(FGroups);
    tvWords->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvWords->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvWords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvWords->setUniformRowHeights(true);
    tvWords->setTextElideMode(Qt::ElideMiddle);
    tvWords->setContextMenuPolicy(Qt::CustomContextMenu);
    tvWords->installEventFilter(this);
    QHeaderView* header = tvWords->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(true);
    // The sorting itself is done by the list's own handler. The indicator is set again afterwards
    // from the model, since the header moves it by itself on a click.
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        lvFindingsColumnClick(column);
        ShowSortIndicator();
    });
    // Widths set in the tree go to the list at once; the other direction is covered when grouping
    // is switched on.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        lvFindings->horizontalHeader()->resizeSection(column, size);
    });
    // A reset makes the tree forget which rows were open. They are noted by word and not by row,
    // because a word in row 3 may be in row 1 afterwards. GroupsReset reads the notes once the new
    // rows are there.
    connect(FGroups, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        FExpandedWords.clear();
        for (int group = 0; group < FGroups->GroupCount(); ++group)
            if (tvWords->isExpanded(FGroups->index(group, 0)))
                FExpandedWords.push_back(FGroups->GroupWord(group));
    });
    connect(FGroups, &QAbstractItemModel::modelReset, this, &TfrmSpellCheck::GroupsReset);
    connect(tvWords->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmSpellCheck::lvFindingsSelectItem);
    // A double click on a word row is left to the tree, which opens or closes it; on a finding it
    // opens the file.
    connect(tvWords, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!FGroups->IsGroup(index))
            miOpenFileClick();
    });
    connect(tvWords, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        pmFindingsPopup();
        pmFindings->popup(tvWords->viewport()->mapToGlobal(pos));
    });
    tvWords->hide();
}

// The word rows span the columns again, and the words that were open are opened again.
void TfrmSpellCheck::GroupsReset() {
    const TWordSet expanded(FExpandedWords);
    for (int group = 0; group < FGroups->GroupCount(); ++group) {
        tvWords->setFirstColumnSpanned(group, QModelIndex(), true);
        if (!expanded.Empty() && expanded.Contains(FGroups->GroupWord(group)))
            tvWords->expand(FGroups->index(group, 0));
    }
}

void TfrmSpellCheck::ShowSortIndicator() {
    tvWords->header()->setSortIndicator(
        Model().SortColumn(), Model().SortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

bool TfrmSpellCheck::GroupedByWord() const {
    // The test for the box lets this be asked before SetupPage has made it; until then the
    // findings count as not grouped.
    return chbGroupByWord && chbGroupByWord->isChecked();
}

void TfrmSpellCheck::chbGroupByWordClick() {
    const bool grouped = GroupedByWord();
    if (grouped) {
        const QHeaderView* listHeader = lvFindings->horizontalHeader();
        for (int column = 0; column < ListColumnCount; ++column)
            tvWords->header()->resizeSection(column, listHeader->sectionSize(column));
        ShowSortIndicator();
    }
    // The groups are switched first, because ShownListChanged decides by their number which of the
    // two views is visible.
    FGroups->SetActive(grouped);
    ShownListChanged();
}

// An empty tree would say nothing: the list, empty, says why.
void TfrmSpellCheck::ShownListChanged() {
    TfrmCheckBase::ShownListChanged();
    if (!tvWords)
        return;
    const bool tree = GroupedByWord() && FGroups->GroupCount() > 0;
    tvWords->setVisible(tree);
    lvFindings->setVisible(!tree);
}

QAbstractItemView* TfrmSpellCheck::FindingsView() const {
    return GroupedByWord() ? static_cast<QAbstractItemView*>(tvWords) : lvFindings;
}

const TFinding* TfrmSpellCheck::SelectedFinding() const {
    if (!GroupedByWord())
        return TfrmCheckBase::SelectedFinding();
    const QItemSelectionModel* selection = tvWords->selectionModel();
    QModelIndex index = selection->currentIndex();
    // The current row need not be selected, for example after Ctrl+click has taken it out of the
    // selection. Then the first selected row is used instead. A word row is represented by the
    // first of its findings.
    if (!index.isValid() || !selection->isRowSelected(index.row(), index.parent())) {
        const QModelIndexList rows = selection->selectedRows();
        index = rows.isEmpty() ? QModelIndex() : rows.first();
    }
    const std::vector<const TFinding*> findings = FGroups->FindingsAt(index);
    return findings.empty() ? nullptr : findings.front();
}

// A group stands for all of its findings; a finding selected with its group counts once.
std::vector<const TFinding*> TfrmSpellCheck::SelectedFindings() const {
    if (!GroupedByWord())
        return TfrmCheckBase::SelectedFindings();
    const QItemSelectionModel* selection = tvWords->selectionModel();
    // Display order: by group, the group before its findings.
    std::vector<std::pair<int, int>> places;
    // Each place is a pair of group and row, with -1 for the group itself, so that sorting puts it
    // before its row 0. With group 2, its row 1 and row 0 of group 0 selected, row 1 is left out
    // as part of its group, and the sorted places are (0, 0) and (2, -1).
    for (const QModelIndex& index : selection->selectedRows()) {
        if (FGroups->IsGroup(index))
            places.emplace_back(index.row(), -1);
        else if (!selection->isRowSelected(index.parent().row(), {}))
            places.emplace_back(index.parent().row(), index.row());
    }
    std::ranges::sort(places);
    std::vector<const TFinding*> findings;
    for (const auto& [group, row] : places) {
        const QModelIndex groupIndex = FGroups->index(group, 0);
        std::ranges::copy(
            FGroups->FindingsAt(row < 0 ? groupIndex : FGroups->index(row, 0, groupIndex)),
            std::back_inserter(findings));
    }
    return findings;
}

void TfrmSpellCheck::GoToFinding(int step) {
    if (!GroupedByWord()) {
        TfrmCheckBase::GoToFinding(step);
        return;
    }
    // The sign of step gives the direction and its size the number of rows. Without a current row,
    // the step lands on the first group going forward or the last going back.
    QModelIndex index = tvWords->currentIndex();
    if (!index.isValid())
        index = FGroups->index(step > 0 ? 0 : FGroups->GroupCount() - 1, 0);
    else
        for (int moved = 0; moved < std::abs(step); ++moved) {
            // These calls walk the rows as displayed: word rows count as steps, and findings under
            // a closed word are passed over. A step of 3 with two rows left stops on the last one.
            const QModelIndex next =
                step > 0 ? tvWords->indexBelow(index) : tvWords->indexAbove(index);
            if (!next.isValid())
                break;
            index = next;
        }
    if (!index.isValid())
        return;
    tvWords->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    tvWords->scrollTo(index);
}

bool TfrmSpellCheck::CheckEnabled() const {
    return AppSettings.spelling.enabled;
}

void TfrmSpellCheck::UpdateInfo() {
    const TProjectSettings& project = Project();
    // The languages are taken after the project's settings are applied, so the text names the
    // dictionaries in force for this project, which may differ from the user's own.
    const std::string languages = WithProjectSettings(AppSettings, project).spelling.languages;
    std::string text = "Dictionaries: " + languages + " (+ dict/technical.txt, ignore list" +
                       (project.Found() ? " and project word list)" : ")");
    text += project.Found() ? ". Project settings: " + PrintableText(project.FileNames())
                            : ". Change in Settings / Spelling.";
    lblInfo->setText(QString::fromStdString(text));
}

// Hides the words of the ignore list and of the project word list, also those added since the
// findings were made.
TFindingPredicate TfrmSpellCheck::FindingPredicate() const {
    // The words are copied, so adding the project's words does not touch the user's ignore list.
    // The predicate keeps the words as they were when it was made; a later addition needs a new
    // predicate.
    std::vector<std::string> words = AppSettings.spelling.ignoreWords;
    std::ranges::copy(Project().Words, std::back_inserter(words));
    return [ignored = TWordSet(words)](const TFinding& finding) {
        return finding.Word.empty() || !ignored.Contains(finding.Word);
    };
}

void TfrmSpellCheck::ShowDetails(const TFinding& finding) {
    TfrmCheckBase::ShowDetails(finding);
    // Counted up for findings without a word too, so that a lookup still running for the previous
    // finding becomes stale in that case as well.
    ++FShownDetails;
    if (!finding.Word.empty() && FLexicons->Current())
        LookUpSuggestions(finding.Word);
}

// The dictionaries take a tenth of a second and more to suggest words, too long for a key press
// that steps to the next finding: they are asked on a thread of their own, and the answer is
// added to the details when it comes.
void TfrmSpellCheck::LookUpSuggestions(const std::string& word) {
    // The word, the limit and the current number are copied here, on the form's thread, so the
    // lookup does not read settings that may change while it waits.
    FSuggestionPool.start([this, lexicon = FLexicons->Current(), word, shown = FShownDetails.load(),
                           maxCount = AppSettings.spelling.maxSuggestions] {
        // Stepping through findings quickly leaves lookups nobody waits for any more.
        if (shown != FShownDetails)
            return;
        auto suggestions = std::make_shared<std::vector<std::string>>();
        lexicon->Suggest(word, *suggestions, maxCount);
        // Widgets may be used only from their own thread, so the answer is queued to the form
        // instead of being added from here.
        QMetaObject::invokeMethod(
            this,
            [this, suggestions, shown, word] {
                // Checked once more, as the user may have moved on during the lookup: an answer
                // started as number 7 is dropped if the details are at 8 by now.
                const TFinding* selected = SelectedFinding();
                if (shown == FShownDetails && selected && selected->Word == word &&
                    !suggestions->empty())
                    AddDetailsLine("Suggestions: " + Join(*suggestions, ", "));
            },
            Qt::QueuedConnection);
    });
}

std::vector<std::string> TfrmSpellCheck::SelectedWords() const {
    TWordSet words;
    // Findings without a word are passed over, so the result can be empty even with rows selected;
    // the callers test for that.
    for (const TFinding* finding : SelectedFindings())
        if (!finding->Word.empty())
            words.Add(finding->Word);
    return words.Items();
}

void TfrmSpellCheck::UpdatePopup(const TFinding*) {
    // The captions and states follow the whole selection, not the finding passed in. The project
    // action also needs an open project path, as the word list is found through it.
    const std::vector<std::string> words = SelectedWords();
    miAddWord->setEnabled(!words.empty());
    miAddWord->setText(AddCaption(AddWordCaption, words, "ignore list"));
    miAddProjectWord->setEnabled(!words.empty() && !ProjectPath().empty());
    miAddProjectWord->setText(AddCaption(AddProjectWordCaption, words, "project word list"));
}

void TfrmSpellCheck::miAddWordClick() {
    const std::vector<std::string> words = SelectedWords();
    // The predicate tells BeginIgnoreAction which findings would go; if it returns false, nothing
    // has been changed yet.
    if (words.empty() || !BeginIgnoreAction(HidesWords(words)))
        return;
    for (const std::string& word : words) {
        AppSettings.spelling.ignoreWords.push_back(word);
        // A run still going skips the word from here on.
        FLexicons->AddWord(word);
    }
    SaveSettings(this);
    ApplyFilter();
}

// The words go to the project's settings file, where the team shares them; the user's own
// settings are left alone.
void TfrmSpellCheck::miAddProjectWordClick() {
    const std::vector<std::string> words = SelectedWords();
    if (words.empty() || ProjectPath().empty() || !ConfirmHiding(HidesWords(words)))
        return;
    const std::string file = ProjectSettingsFileFor(Project(), ProjectPath());
    TProjectWordsAdded added;
    try {
        // The file is written before anything in memory changes, so a failure leaves the lexicons
        // and the shown findings as they were.
        added = AddProjectWords(file, words);
    } catch (const EInOutError& error) {
        QMessageBox::warning(this, "Project word list",
                             QString::fromStdString("Cannot add to the project word list:\n\n" +
                                                    std::string(error.what())));
        return;
    }
    for (const std::string& word : words)
        FLexicons->AddWord(word);
    ProjectWordsChanged();
    // The handler is optional and is called only when words were really added. The record it gets
    // is of the kind that TakeBackProjectWords accepts to undo the addition.
    if (!added.Words.empty() && OnProjectWordsAdded)
        OnProjectWordsAdded(added);
}

bool TfrmSpellCheck::TakeBackProjectWords(const TProjectWordsAdded& added) {
    try {
        RemoveProjectWords(added);
    } catch (const EInOutError& error) {
        QMessageBox::warning(
            this, "Project word list",
            QString::fromStdString("Cannot take the words out of the project word list:\n\n" +
                                   std::string(error.what())));
        // On failure the project is not reloaded, and the false result tells the caller that the
        // words were not taken back.
        return false;
    }
    ProjectWordsChanged();
    return true;
}

void TfrmSpellCheck::ProjectWordsChanged() {
    // Reloading comes first, because UpdateInfo and FindingPredicate both read Project() and would
    // otherwise work with the earlier words.
    ReloadProject();
    UpdateInfo();
    ApplyFilter();
}

#pragma once

#include "project/ProjectWordList.h"
#include "ui/FormCheckBase.h"

#include "spelling/LexiconCache.h"

#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QTreeView;
class TWordGroupsModel;

class TfrmSpellCheck final : public TfrmCheckBase {
    Q_OBJECT
public:
    explicit TfrmSpellCheck(QWidget* parent = nullptr);

    TCheckKind CheckKind() const override { return TCheckKind::Spelling; }
    bool CheckEnabled() const override;
    std::string CheckName() const override { return "Spelling"; }
    void UpdateInfo() override;
    TFindingPredicate FindingPredicate() const override;
    std::shared_ptr<TLexiconCache> Lexicons() const override { return FLexicons; }
    void ShowDetails(const TFinding& finding) override;
    void UpdatePopup(const TFinding* finding) override;
    const TFinding* SelectedFinding() const override;
    std::vector<const TFinding*> SelectedFindings() const override;
    void GoToFinding(int step) override;
    // Also whether the page groups by word.
    void StoreLayout() override;

    // The distinct words of the selected findings (of every finding of a selected group).
    std::vector<std::string> SelectedWords() const;
    void miAddWordClick();
    void miAddProjectWordClick();
    // Takes the words of an addition out of the project word list again, and shows their
    // findings; says why when it cannot, and returns whether it could.
    bool TakeBackProjectWords(const TProjectWordsAdded& added);
    void chbGroupByWordClick();
    bool GroupedByWord() const;
    TWordGroupsModel& Groups() const { return *FGroups; }

    // After words went to the project word list: the moment to keep them for an undo.
    std::function<void(const TProjectWordsAdded& added)> OnProjectWordsAdded;

    QAction* miAddWord = nullptr;
    QAction* miAddProjectWord = nullptr;
    QCheckBox* chbGroupByWord = nullptr;
    QTreeView* tvWords = nullptr;

protected:
    void SetupPage() override;
    QAbstractItemView* FindingsView() const override;
    void ShownListChanged() override;

private:
    void BuildWordTree();
    void GroupsReset();
    void ShowSortIndicator();
    void LookUpSuggestions(const std::string& word);
    void ProjectWordsChanged();
    // Kept between runs: a run with the same dictionary settings and files loads nothing.
    const std::shared_ptr<TLexiconCache> FLexicons;
    std::vector<std::string> FExpandedWords;
    TWordGroupsModel* FGroups = nullptr;
    // Counts the findings shown in the details, so that suggestions that come back after another
    // finding was selected are dropped.
    std::atomic<unsigned> FShownDetails = 0;
    // Last member: it is destroyed first and waits for a lookup still under way, whose answer
    // then finds the page whole.
    QThreadPool FSuggestionPool;
};

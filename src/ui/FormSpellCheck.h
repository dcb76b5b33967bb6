#pragma once

#include "ui/FormCheckBase.h"

#include <string>
#include <unordered_set>

class TfrmSpellCheck final : public TfrmCheckBase {
    Q_OBJECT
public:
    explicit TfrmSpellCheck(QWidget* parent = nullptr);

    TCheckKind CheckKind() const override { return TCheckKind::Spelling; }
    bool CheckEnabled() const override;
    std::string CheckName() const override { return "Spelling"; }
    void UpdateInfo() override;
    bool AcceptFinding(const TFinding& finding) const override;
    void ShowDetails(const TFinding& finding) override;
    void UpdatePopup(const TFinding* finding) override;

    void miAddWordClick();

    QAction* miAddWord = nullptr;

protected:
    void SetupPage() override;
    void PrepareFilter() override;

private:
    // The ignore list case-folded once per filtering instead of once per finding.
    std::unordered_set<std::string> FIgnoredWords;
};

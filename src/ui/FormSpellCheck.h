#pragma once

#include "ui/FormCheckBase.h"

#include <string>

class TfrmSpellCheck final : public TfrmCheckBase {
    Q_OBJECT
public:
    explicit TfrmSpellCheck(QWidget* parent = nullptr);

    TCheckKind CheckKind() const override { return TCheckKind::Spelling; }
    bool CheckEnabled() const override;
    std::string CheckName() const override { return "Spelling"; }
    void UpdateInfo() override;
    TFindingPredicate FindingPredicate() const override;
    void ShowDetails(const TFinding& finding) override;
    void UpdatePopup(const TFinding* finding) override;

    void miAddWordClick();

    QAction* miAddWord = nullptr;

protected:
    void SetupPage() override;
};

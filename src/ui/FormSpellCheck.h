#pragma once

#include "ui/FormCheckBase.h"

class TfrmSpellCheck final : public TfrmCheckBase {
    Q_OBJECT
public:
    explicit TfrmSpellCheck(QWidget* parent = nullptr);

    int CheckKind() const override { return 1; }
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
};

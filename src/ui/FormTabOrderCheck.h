#pragma once

#include "ui/FormCheckBase.h"

class TfrmTabOrderCheck final : public TfrmCheckBase {
    Q_OBJECT
public:
    explicit TfrmTabOrderCheck(QWidget* parent = nullptr);

    int CheckKind() const override { return 0; }
    bool CheckEnabled() const override;
    std::string CheckName() const override { return "TabOrder"; }
    void UpdateInfo() override;
};

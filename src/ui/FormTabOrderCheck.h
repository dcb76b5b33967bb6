#pragma once

#include "ui/FormCheckBase.h"

class TfrmTabOrderCheck final : public TfrmCheckBase {
    Q_OBJECT
public:
    explicit TfrmTabOrderCheck(QWidget* parent = nullptr);

    TCheckKind CheckKind() const override { return TCheckKind::TabOrder; }
    bool CheckEnabled() const override;
    std::string CheckName() const override { return "TabOrder"; }
    void UpdateInfo() override;
};

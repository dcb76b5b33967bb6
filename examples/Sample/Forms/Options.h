#ifndef OptionsH
#define OptionsH

#include <Classes.hpp>
#include <Controls.hpp>
#include <StdCtrls.hpp>
#include <ExtCtrls.hpp>
#include <Forms.hpp>

class TfrmOptions : public TForm
{
__published:
    TGroupBox* grpDisplay;
    TCheckBox* chbShowToolbar;
    TCheckBox* chbShowStatus;
    TRadioGroup* rgSort;
    TButton* btnOk;
    TButton* btnCancel;

public:
    __fastcall TfrmOptions(TComponent* Owner);
};

extern PACKAGE TfrmOptions* frmOptions;
#endif

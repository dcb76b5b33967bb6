#ifndef MainH
#define MainH

#include <Classes.hpp>
#include <Controls.hpp>
#include <StdCtrls.hpp>
#include <Forms.hpp>

// The main window: one address at a time.
class TfrmMain : public TForm
{
__published:
    TLabel* lblName;
    TEdit* edName;
    TLabel* lblCity;
    TEdit* edCity;
    TButton* btnSave;
    TButton* btnClose;
    void __fastcall btnSaveClick(TObject* Sender);

public:
    __fastcall TfrmMain(TComponent* Owner);
};

extern PACKAGE TfrmMain* frmMain;
#endif

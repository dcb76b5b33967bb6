#include <vcl.h>
#pragma hdrstop

#include "Main.h"
#pragma package(smart_init)
#pragma resource "*.dfm"

TfrmMain* frmMain;

__fastcall TfrmMain::TfrmMain(TComponent* Owner) : TForm(Owner)
{
}

/* Saves the current address.
   The name must not be emtpy. */
void __fastcall TfrmMain::btnSaveClick(TObject* Sender)
{
    if (edName->Text.IsEmpty()) {
        ShowMessage("Please enter a name before saving.");
        return;
    }
    ShowMessage("The adress was saved.");
}

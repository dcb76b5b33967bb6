#include <vcl.h>
#pragma hdrstop

#include "Options.h"
#pragma package(smart_init)
#pragma resource "*.dfm"

TfrmOptions* frmOptions;

// The options are read when the dialog opens and written when it closes with OK.
__fastcall TfrmOptions::TfrmOptions(TComponent* Owner) : TForm(Owner)
{
}

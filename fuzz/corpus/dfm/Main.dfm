object frmMain: TfrmMain
  Left = 80
  Top = 80
  Caption = 'Address Book'
  ClientHeight = 200
  ClientWidth = 360
  object lblName: TLabel
    Left = 16
    Top = 20
    Caption = '&Name:'
  end
  object edName: TEdit
    Left = 80
    Top = 16
    Width = 200
    TabOrder = 0
    TextHint = 'Full name'
  end
  object lblCity: TLabel
    Left = 16
    Top = 52
    Caption = '&City:'
  end
  object edCity: TEdit
    Left = 80
    Top = 48
    Width = 200
    TabOrder = 2
  end
  object btnSave: TButton
    Left = 80
    Top = 120
    Caption = '&Save'
    Hint = 'Save the adress'
    TabOrder = 1
    OnClick = btnSaveClick
  end
  object btnClose: TButton
    Left = 180
    Top = 120
    Caption = 'Close'
    TabOrder = 1
  end
end

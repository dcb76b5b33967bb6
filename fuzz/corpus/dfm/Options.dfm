object frmOptions: TfrmOptions
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'Options'
  ClientHeight = 240
  ClientWidth = 320
  object grpDisplay: TGroupBox
    Left = 8
    Top = 8
    Width = 304
    Height = 80
    Caption = 'Display'
    TabOrder = 0
    object chbShowToolbar: TCheckBox
      Left = 12
      Top = 24
      Width = 200
      Caption = 'Show the toolbar'
      TabOrder = 1
    end
    object chbShowStatus: TCheckBox
      Left = 12
      Top = 48
      Width = 200
      Caption = 'Show the status bar'
      TabOrder = 0
    end
  end
  object rgSort: TRadioGroup
    Left = 8
    Top = 96
    Width = 304
    Height = 96
    Caption = 'Sort order'
    Items.Strings = (
      'By name'
      'By city'
      'By date of lsat change')
    TabOrder = 1
  end
  object btnOk: TButton
    Left = 156
    Top = 204
    Caption = 'OK'
    Default = True
    TabOrder = 3
  end
  object btnCancel: TButton
    Left = 236
    Top = 204
    Cancel = True
    Caption = 'Cancel'
    TabOrder = 4
  end
end

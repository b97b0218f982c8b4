object DemoForm: TDemoForm
  Left = 200
  Top = 120
  BorderStyle = bsDialog
  Caption = 'Quorvelkit demo'
  ClientHeight = 220
  ClientWidth = 320
  Color = clBtnFace
  object Label1: TLabel
    Left = 12
    Top = 14
    Width = 40
    Height = 13
    Caption = '&Name:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 64
    Top = 10
    Width = 160
    Height = 21
    TabOrder = 0
    Text = 'Quorvelkit'
  end
  object Panel1: TPanel
    Left = 12
    Top = 44
    Width = 212
    Height = 60
    BevelInner = bvLowered
    Caption = 'A raised panel'
    TabOrder = 1
  end
  object ListBox1: TListBox
    Left = 12
    Top = 114
    Width = 120
    Height = 94
    Items.Strings = (
      'First'
      'Second'
      'Third')
    TabOrder = 2
  end
  object RadioButton1: TRadioButton
    Left = 144
    Top = 118
    Width = 80
    Height = 17
    Caption = 'Option A'
    Checked = True
    TabOrder = 3
  end
  object RadioButton2: TRadioButton
    Left = 144
    Top = 140
    Width = 80
    Height = 17
    Caption = 'Option B'
    TabOrder = 4
  end
  object Shape1: TShape
    Left = 144
    Top = 166
    Width = 40
    Height = 40
    Brush.Color = clYellow
    Shape = stCircle
  end
  object Button1: TButton
    Left = 236
    Top = 10
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    TabOrder = 5
  end
  object Button2: TButton
    Left = 236
    Top = 42
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    TabOrder = 6
  end
  object Bevel1: TBevel
    Left = 236
    Top = 80
    Width = 75
    Height = 2
    Shape = bsTopLine
  end
end

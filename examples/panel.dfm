object Panel: TForm
  Caption = 'Quorvelkit form file'
  ClientHeight = 72
  ClientWidth = 300
  Color = 3156000
  object Lamp: TqLed
    Left = 16
    Top = 22
    Width = 28
    Height = 28
    LEDColor = lctyellow
    Enabled = True
  end
  object Readout: TqSegmentLabel
    Left = 60
    Top = 16
    Caption = 'FORM FILE'
    NumberOfChars = 9
    LitColor = 65535
    UnLitColor = 8224
  end
  object Note: TLabel
    Left = 60
    Top = 54
    Caption = 'read from panel.dfm'
    Font.Color = clWhite
    Transparent = True
  end
end

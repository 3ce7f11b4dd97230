function StringReplace (BaseText: string; SeachedText: string; ReplaceTo:string): string;
var
  i: integer;
begin
  Result := BaseText;
  repeat
    i := pos(SeachedText,Result);
    if (i>0) then
    begin
      Delete(Result, i, 4);
      Insert(ReplaceTo, Result, i);
    end;
  until i=0;
end;

function GenerateCodedText(AMessage: string): string;
begin
  AMessage := StringReplace(AMessage, '(09)', Chr(9));
  AMessage := StringReplace(AMessage, '(CR)', Chr(13));
  Result := AMessage;
end;

begin
  // ----------------------------------------------
  // https://www.qr-online.pl/czytaj.html
  // ----------------------------------------------
  Barcode2D1.Text := GenerateCodedText('0000000000(09)PL(09)PL34124037831111000040808633(09)'+
    '10000(09)Gmina Bytów(09)31(09)Opłata za zajęcie pasa drogowego(09)Jan Kowalski(09)'+
    '(09)Długa 12/15(09)77-100 Bytów(09)(09)(09)(09)PLN(09)20190621124725(09)'+
    'Pracownik nr 1(09)FECDF698(09)(CR)');
end.
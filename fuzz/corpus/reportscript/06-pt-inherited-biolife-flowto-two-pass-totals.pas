var
  List: TStringList;
  i: Integer;

procedure frxReport1OnStartReport_inherited(Sender: TfrxComponent);
begin
  List := TStringList.Create;
end;

procedure GroupHeader1OnBeforePrint(Sender: TfrxComponent);
begin
  if Engine.FinalPass then
    MemTotal.Text := 'Total: ' + List[i];
end;

procedure GroupFooter1OnBeforePrint(Sender: TfrxComponent);
begin
  if not Engine.FinalPass then
    List.Add(FloatToStr(SUM(<frxdtsBiolife."Length (cm)">,MasterData1)));
  Inc(i);
end;


procedure frxReport1OnStopReport_inherited(Sender: TfrxComponent);
begin
  List.Free;
end;

procedure Page1OnBeforePrint_inherited(Sender: TfrxComponent);
begin
  i := 0;
end;

procedure Memo4OnBeforePrint_inherited(Sender: TfrxComponent);
begin

end;

begin
end.
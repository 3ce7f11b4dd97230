procedure Button1OnClick(Sender: TfrxComponent);
begin
    Report.Variables.Variables['price_id']:=EdPriceVAl.KeyValue;
end;

procedure DialogPage1OnShow(Sender: TfrxComponent);
begin
  DsPriceSource.active:=true;
  DsPriceSource.last;

end;

begin

end.
procedure DBLookupComboBox1OnClick(Sender: TfrxComponent);
begin

end;

procedure DialogPage1OnShow(Sender: TfrxComponent);
begin
  dsListPrice.active:=true;
end;

procedure Button2OnClick(Sender: TfrxComponent);
begin
  Report.Variables.Variables['price_id']:=EdPriceVAl.KeyValue;
end;

begin

end.
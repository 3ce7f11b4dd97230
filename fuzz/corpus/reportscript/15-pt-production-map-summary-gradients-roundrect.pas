procedure frxMAPARESUMIDOOnReportPrint(Sender: TfrxComponent);
begin

end;

begin

end.
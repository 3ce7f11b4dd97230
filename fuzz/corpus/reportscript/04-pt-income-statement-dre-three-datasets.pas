
procedure Page1OnBeforePrint(Sender: TfrxComponent);
begin
                                                   
end;

begin

end.
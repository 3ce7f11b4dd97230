
procedure Page1OnBeforePrint(Sender: TfrxComponent);
var
 teste : String;                                     
begin
  teste := 'teste dois';                                               
end;

begin

end.
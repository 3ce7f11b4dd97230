
procedure MasterData1OnBeforePrint(Sender: TfrxComponent);
begin

end;

procedure MasterData1OnMasterDetail(Sender: TfrxComponent);
var
  vc_imagem:String;                                        
begin
 // COMENTARIO
 vc_imagem:=<frxDBCATALOGO."FOTO">;                                           
 Picture1.LOADFROMFILE(vc_Imagem);

end;

procedure Page1OnBeforePrint(Sender: TfrxComponent);
var
  vc_imagem:String;                                        
begin
 // COMENTARIO
 vc_imagem:=<frxDBCATALOGO."FOTO">;                                           
 Picture1.LOADFROMFILE(vc_Imagem);          
end;

procedure Picture1OnBeforePrint(Sender: TfrxComponent);
var
  vc_imagem:String;                                        
begin
 // COMENTARIO
 vc_imagem:=<frxDBCATALOGO."FOTO">;                                           
 Picture1.LOADFROMFILE(vc_Imagem);

end;

begin

end.